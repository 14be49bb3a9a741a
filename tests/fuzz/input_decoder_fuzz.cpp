// The terminal's input through the input decoder, in reads of any size:
// the tokens' bytes put together are exactly the input; between reads the
// decoder holds at most one unfinished sequence; and where no read ran out
// of time, the tokens are those of the whole input in one read (pastes may
// come in other pieces, their content the same).
//
// Input: FLAGS SPLIT, then the terminal's bytes.
//   FLAGS bit 0  time runs out after some reads (as when the terminal is
//                slow), the next split byte saying which
//         bits 1-2  the hot key: F12 and Num Lock, Shift+F5, Num Lock alone,
//                Ctrl+Alt+F1
//   SPLIT        seeds the read sizes: 1 to 16 bytes, or now and then all
//                that is left
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/input_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using terminal::HotKey;
using terminal::InputDecoder;
using terminal::Token;
using terminal::TokenKind;

HotKey hotKeyFor(uint8_t flags) {
    static const HotKey keys[] = {
        {12, 0, true},
        {5, terminal::modShift, false},
        {0, 0, true},
        {1, terminal::modCtrl | terminal::modAlt, false},
    };
    return keys[(flags >> 1) & 3];
}

bool sameToken(const Token& a, const Token& b) {
    return a.kind == b.kind && a.key.scan == b.key.scan && a.key.extended == b.key.extended &&
           a.key.shift == b.key.shift && a.action == b.action && a.hotKey == b.hotKey &&
           a.modified == b.modified && a.function == b.function && a.modifiers == b.modifiers &&
           a.row == b.row && a.column == b.column && std::equal(a.values, a.values + 3, b.values) && a.raw() == b.raw();
}

bool isUtf8Lead(uint8_t byte) { return byte >= 0xC2 && byte <= 0xF4; }

bool opensString(uint8_t c) { return c == 'P' || c == ']' || c == 'X' || c == '^' || c == '_'; }

// What the decoder holds while it waits for more: nothing, or the start of
// one sequence (escape, control string, UTF-8 character), the rest of a
// control string, or the start of a paste's end marker.
void checkHeld(const std::string& held, bool inPaste, bool inString) {
    if (held.empty()) return;
    // A string waits with a whole token's bytes when the last is an ESC
    // that may start its ST.
    if (inString || (held.size() >= 2 && held[0] == 0x1B && opensString(uint8_t(held[1])))) {
        fuzz::check(held.size() <= terminal::maxTokenBytes, "a control string holds more than a token's bytes");
        return;
    }
    fuzz::check(held.size() < terminal::maxTokenBytes, "the decoder holds more than one token's bytes");
    if (inPaste) {
        static const std::string endMarker = "\x1b[201~";
        fuzz::check(held.size() < endMarker.size() && endMarker.compare(0, held.size(), held) == 0,
                    "a paste holds back more than the start of its end marker");
        return;
    }
    const uint8_t lead = uint8_t(held[0]);
    fuzz::check(lead == 0x1B || isUtf8Lead(lead), "the decoder holds bytes that start no sequence");
    if (lead != 0x1B) {
        for (size_t i = 1; i < held.size(); ++i)
            fuzz::check((uint8_t(held[i]) & 0xC0) == 0x80, "a held UTF-8 character holds a byte past its end");
        return;
    }
    // X10 mouse reports carry raw bytes; any other held sequence is one
    // escape and its parameter bytes.
    if (held.size() >= 3 && held[1] == '[' && held[2] == 'M') return;
    if (held.size() >= 2)
        fuzz::check(held[1] == '[' || (held[1] == 'O' && held.size() == 2), "the decoder holds a complete escape");
    for (size_t i = 2; i < held.size(); ++i) {
        const uint8_t c = uint8_t(held[i]);
        fuzz::check(c >= 0x20 && c <= 0x3F, "a held CSI sequence holds a byte that would end it");
    }
}

struct Decoded {
    std::vector<Token> tokens;
    std::string bytes;   // every token's raw bytes, in order
};

void drain(InputDecoder& decoder, Decoded& out) {
    Token token;
    while (decoder.next(token)) {
        fuzz::check(token.length <= terminal::maxTokenBytes, "a token longer than a token can be");
        fuzz::check(token.length > 0, "a token of no bytes");
        out.bytes += token.raw();
        out.tokens.push_back(token);
    }
}

// Everything is decoded at last: nothing more comes, so what is held stands.
void finish(InputDecoder& decoder, Decoded& out) {
    drain(decoder, out);
    for (int guard = 0; decoder.holdingPartial(); ++guard) {
        fuzz::check(guard < 64, "held bytes never come out");
        decoder.expire();
        drain(decoder, out);
    }
}

// Token lists compared with paste content joined up: reads cut a paste's
// content into other pieces, never any other token.
std::vector<Token> joinPastes(const std::vector<Token>& tokens) {
    std::vector<Token> out;
    std::string content;
    auto flush = [&] {
        for (size_t at = 0; at < content.size(); at += terminal::maxTokenBytes) {
            Token t;
            t.kind = TokenKind::paste;
            t.length = uint8_t(std::min(terminal::maxTokenBytes, content.size() - at));
            std::memcpy(t.bytes, content.data() + at, t.length);
            out.push_back(t);
        }
        content.clear();
    };
    static const std::string startMarker = "\x1b[200~", endMarker = "\x1b[201~";
    bool inside = false;
    for (const Token& t : tokens) {
        const bool marker = t.kind == TokenKind::paste && (t.raw() == startMarker || t.raw() == endMarker);
        if (inside && t.kind == TokenKind::paste && !(t.raw() == endMarker)) {
            content += t.raw();
            continue;
        }
        flush();
        out.push_back(t);
        if (marker) inside = t.raw() == startMarker;
    }
    flush();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    uint64_t seed = data[1];
    data += 2;
    size -= 2;
    const bool timeouts = (flags & 1) != 0;

    InputDecoder whole;
    whole.setHotKey(hotKeyFor(flags));
    whole.feed(data, size);
    Decoded reference;
    finish(whole, reference);
    fuzz::check(reference.bytes == std::string(reinterpret_cast<const char*>(data), size),
                "the tokens of one read are not its bytes");

    InputDecoder pieces;
    pieces.setHotKey(hotKeyFor(flags));
    Decoded split;
    for (size_t at = 0; at < size;) {
        seed = fuzz::mix(seed + at);
        const size_t left = size - at;
        size_t n = (seed & 0xF0) == 0xF0 ? left : 1 + (seed & 15);
        if (n > left) n = left;
        pieces.feed(data + at, n);
        at += n;
        drain(pieces, split);
        const std::string held(reinterpret_cast<const char*>(data) + split.bytes.size(), at - split.bytes.size());
        fuzz::check(pieces.holdingPartial() == !held.empty(), "the decoder holds other bytes than it says");
        checkHeld(held, pieces.inPaste(), pieces.inString());
        if (timeouts && (seed >> 8 & 3) == 0) {
            pieces.expire();
            drain(pieces, split);
        }
    }
    finish(pieces, split);
    fuzz::check(split.bytes == std::string(reinterpret_cast<const char*>(data), size),
                "the tokens of the reads are not their bytes");
    if (timeouts) return 0;

    const std::vector<Token> a = joinPastes(reference.tokens), b = joinPastes(split.tokens);
    fuzz::check(a.size() == b.size(), "reads split the input into other tokens");
    for (size_t i = 0; i < a.size(); ++i)
        fuzz::check(sameToken(a[i], b[i]), "reads decode a token otherwise");
    return 0;
}
