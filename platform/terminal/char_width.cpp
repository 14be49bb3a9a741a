// Character widths: glibc's ranges folded into 256-code-point blocks, each
// distinct block stored once, so that a lookup is two loads.
#include "platform/terminal/char_width.h"

#include <cstring>

namespace terminal {
namespace {

struct Range {
    uint32_t first, last;
    int width;
};

constexpr Range ranges[] = {
#include "platform/terminal/char_width_table.inc"
};

constexpr uint32_t blockCount = 0x110000 / 256;
constexpr int maxBlocks = 256;

// Two bits a code point: the width + 1 (0 for -1).
struct Tables {
    uint8_t blockOf[blockCount];
    uint8_t blocks[maxBlocks][64];
    int used = 0;

    Tables() {
        uint8_t block[64];
        size_t next = 0;
        for (uint32_t b = 0; b < blockCount; ++b) {
            for (uint32_t i = 0; i < 256; ++i) {
                const uint32_t ch = b * 256 + i;
                while (next < sizeof ranges / sizeof ranges[0] && ranges[next].last < ch) ++next;
                int width = ch < 0x20 ? -1 : 1;
                if (next < sizeof ranges / sizeof ranges[0] && ranges[next].first <= ch) width = ranges[next].width;
                if (ch >= 0x7F && ch < 0xA0) width = -1;
                const int shift = int(i % 4) * 2;
                if (shift == 0) block[i / 4] = 0;
                block[i / 4] |= uint8_t((width + 1) << shift);
            }
            int found = 0;
            while (found < used && std::memcmp(blocks[found], block, 64) != 0) ++found;
            if (found == used) std::memcpy(blocks[used++], block, 64);
            blockOf[b] = uint8_t(found);
        }
    }
};

// Made before main: a lookup then needs no guard.
const Tables tables;

}  // namespace

int charWidth(char32_t ch) {
    if (ch >= 0x110000) return -1;
    const Tables& t = tables;
    const uint8_t packed = t.blocks[t.blockOf[ch >> 8]][(ch & 0xFF) >> 2];
    return int((packed >> ((ch & 3) * 2)) & 3) - 1;
}

}  // namespace terminal
