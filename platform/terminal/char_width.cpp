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

WidthTables make() {
    WidthTables t{};
    int used = 0;
    uint8_t block[64];
    size_t next = 0;
    constexpr size_t rangeCount = sizeof ranges / sizeof ranges[0];
    for (uint32_t b = 0; b < blockCount; ++b) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t ch = b * 256 + i;
            while (next < rangeCount && ranges[next].last < ch) ++next;
            int width = ch < 0x20 ? -1 : 1;
            if (next < rangeCount && ranges[next].first <= ch) width = ranges[next].width;
            if (ch >= 0x7F && ch < 0xA0) width = -1;
            const int shift = int(i % 4) * 2;
            if (shift == 0) block[i / 4] = 0;
            block[i / 4] |= uint8_t((width + 1) << shift);
        }
        int found = 0;
        while (found < used && std::memcmp(t.blocks[found], block, 64) != 0) ++found;
        if (found == used && used < maxBlocks) std::memcpy(t.blocks[used++], block, 64);
        t.blockOf[b] = uint8_t(found);
    }
    return t;
}

}  // namespace

// Made before main: a lookup then needs no guard.
const WidthTables widthTables = make();

}  // namespace terminal
