// The width of a character in cells, by glibc's rules, looked up in two
// small tables (a block index, then two bits a code point).
#pragma once

#include <cstdint>

namespace terminal {

// Two bits a code point, the width + 1 (0 for -1), in 256-code-point
// blocks each stored once.
struct WidthTables {
    uint8_t blockOf[0x110000 / 256];
    uint8_t blocks[256][64];
};
extern const WidthTables widthTables;

// 0 combining or zero width, 1 narrow, 2 wide, -1 none known (glibc's
// wcwidth gives -1: unassigned, noncharacters, C1 controls).
inline int charWidth(char32_t ch) {
    if (ch >= 0x110000) return -1;
    const uint8_t packed = widthTables.blocks[widthTables.blockOf[ch >> 8]][(ch & 0xFF) >> 2];
    return int((packed >> ((ch & 3) * 2)) & 3) - 1;
}

}  // namespace terminal
