// The command tail (PSP:80h, its length, then the text up to a CR), read
// into the one request it makes. Transient.
#include "platform/dos/install/command_line.h"

#include "platform/dos/pc_io.h"

namespace {

constexpr uint8_t tailLengthOffset = 0x80;
constexpr uint8_t tailOffset = 0x81;
constexpr uint8_t tailMax = 127;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A character of the tail, or 0 past its end (its length or its CR).
char tailChar(uint8_t length, uint8_t at) {
    if (at >= length || at >= tailMax) return 0;
    const char c = char(pc::farRead8(pc::programSegment(), uint32_t(tailOffset) + at));
    return c == '\r' ? 0 : c;
}

}  // namespace

CommandLine readCommandLine() {
    CommandLine line{Request::install, {}};
    const uint8_t length = pc::farRead8(pc::programSegment(), tailLengthOffset);
    bool usage = false, unload = false;
    for (uint8_t at = 0; tailChar(length, at) != 0;) {
        if (isBlank(tailChar(length, at))) {
            ++at;
            continue;
        }
        // A word: a '/' and what follows up to a blank or the next '/', or
        // anything else up to a blank.
        const uint8_t start = at;
        ++at;
        while (tailChar(length, at) != 0 && !isBlank(tailChar(length, at)) &&
               (tailChar(length, start) != '/' || tailChar(length, at) != '/'))
            ++at;
        const char first = tailChar(length, start);
        const char second = at - start == 2 ? tailChar(length, uint8_t(start + 1)) : 0;
        if (first == '/' && second == '?') {
            usage = true;
        } else if (first == '/' && (second == 'U' || second == 'u')) {
            unload = true;
        } else if (line.request != Request::badSwitch) {
            line.request = Request::badSwitch;
            uint8_t n = 0;
            for (uint8_t i = start; i < at && n < sizeof line.word - 1; ++i) {
                const char c = tailChar(length, i);
                line.word[n++] = uint8_t(c) < 0x20 || c == 0x7F ? '?' : c;   // no control codes
            }
            line.word[n] = 0;
        }
    }
    if (usage) line.request = Request::usage;
    else if (line.request != Request::badSwitch && unload) line.request = Request::unload;
    return line;
}
