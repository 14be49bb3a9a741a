// The benchmark's workloads: lines of text as logs and listings have them,
// coloured words as from ls and grep --color, CJK text, and full-screen
// redraws by cursor address as from top or an editor.
#include "bench/terminal/workloads.h"

#include <cstdio>

namespace bench {
namespace {

std::string ascii(size_t bytes, int, int) {
    std::string out;
    out.reserve(bytes + 128);
    for (size_t line = 0; out.size() < bytes; ++line) {
        const size_t length = 20 + line * 37 % 60;
        // Each ninth character drops by 65, which turns 'a'..'z' into blank..'9': punctuation and
        // digits, never a control character.
        for (size_t i = 0; i < length; ++i) out += char('a' + (line + i * 7) % 26 + ((i % 9 == 8) ? -65 : 0));
        out += '\n';
    }
    return out;
}

std::string colour(size_t bytes, int, int) {
    std::string out;
    out.reserve(bytes + 128);
    char sgr[32];
    for (size_t word = 0; out.size() < bytes; ++word) {
        std::snprintf(sgr, sizeof sgr, "\x1b[%zu;%zum", 30 + word % 8, word % 5 == 0 ? size_t(1) : size_t(22));
        out += sgr;
        out.append(3 + word % 5, char('a' + word % 26));
        out += "\x1b[0m ";
        // Twelve words with their blanks take at most 75 columns.
        if (word % 12 == 11) out += '\n';
    }
    return out;
}

std::string cjk(size_t bytes, int, int) {
    std::string out;
    out.reserve(bytes + 128);
    for (size_t ch = 0; out.size() < bytes; ++ch) {
        // 131 shares no factor with 0x5000, so all 20480 characters from U+4E00 to U+9DFF come
        // before one repeats; each takes three bytes in UTF-8.
        const char32_t c = 0x4E00 + char32_t(ch * 131 % 0x5000);
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
        if (ch % 30 == 29) out += '\n';
    }
    return out;
}

std::string cursor(size_t bytes, int rows, int columns) {
    std::string out;
    out.reserve(bytes + 4096);
    char move[48];
    for (size_t frame = 0; out.size() < bytes; ++frame) {
        out += "\x1b[H";
        for (int r = 0; r < rows && out.size() < bytes; ++r) {
            std::snprintf(move, sizeof move, "\x1b[%d;1H\x1b[%d;%dm", r + 1, 30 + int(frame + r) % 8, 40 + r % 8);
            out += move;
            // Stops one column short, so the cursor never waits at the margin to wrap; the digits
            // shift by one each frame, so these cells all change.
            for (int c = 0; c < columns - 1; ++c) out += char('0' + (frame + r + c) % 10);
            out += "\x1b[K";
        }
    }
    return out;
}

}  // namespace

// Built on the first call; the order is also the column order of the benchmark's in-memory table.
const std::vector<Workload>& workloads() {
    static const std::vector<Workload> all = {
        {"ASCII", ascii}, {"colour", colour}, {"CJK", cjk}, {"cursor", cursor}};
    return all;
}

}  // namespace bench
