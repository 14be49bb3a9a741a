// Scan codes for key tokens, with Shift kept in step with each key.
#include "platform/terminal/scan_encoder.h"

namespace terminal {
namespace {

// Turns a key token into the bytes a PC keyboard would send. encode fills one group for a release
// and one or two for a press. shiftDown_ carries the Shift state from call to call.
void pushKey(ScanGroup& group, const PcKey& key, bool release) {
    if (key.extended) group.push(extendedPrefix);
    group.push(release ? uint8_t(key.scan | breakBit) : key.scan);
}

}  // namespace

int ScanEncoder::encode(const Token& token, ScanGroup out[2]) {
    if (token.kind != TokenKind::key || (token.key.scan == 0 && !token.hotKey)) return 0;
    if (token.modified && !token.hotKey) return 0;
    const PcKey key = token.hotKey ? PcKey{scanNumLock, false, false} : token.key;
    out[0] = ScanGroup{};
    out[0].hotKey = token.hotKey;
    if (token.action == KeyAction::release) {
        pushKey(out[0], key, true);
        return 1;
    }
    // Shift is sent on a change: two shifted keys in a row share one make, and the next unshifted
    // key sends the break first. With prefix and scan code that is at most three bytes of the
    // group's four.
    if (!token.hotKey && key.shift != shiftDown_) {
        out[0].push(key.shift ? scanLeftShift : uint8_t(scanLeftShift | breakBit));
        shiftDown_ = key.shift;
    }
    pushKey(out[0], key, false);
    if (releasesReported_) return 1;
    out[1] = ScanGroup{};
    out[1].hotKey = token.hotKey;
    pushKey(out[1], key, true);
    return 2;
}

int ScanEncoder::encodeTyped(const Token& token, ScanGroup out[2]) {
    const bool reported = releasesReported_;
    releasesReported_ = false;
    const int n = encode(token, out);
    releasesReported_ = reported;
    return n;
}

}  // namespace terminal
