// The width of a character in cells, by glibc's rules, looked up in two
// small tables (a block index, then two bits a code point).
#pragma once

#include <cstdint>

namespace terminal {

// 0 combining or zero width, 1 narrow, 2 wide, -1 none known (glibc's
// wcwidth gives -1: unassigned, noncharacters, C1 controls).
int charWidth(char32_t ch);

}  // namespace terminal
