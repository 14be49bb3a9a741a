// Test helpers: reading the in-memory screen as cells and text.
#include "screen_view.h"

#include <random>

#include "face/text_screen.h"
#include "platform/common/cp437.h"

namespace {
// Reads and fills the in-memory screen through videoBase, so initVideo must have run for the
// current mode. A cell is its character byte followed by its attribute byte, and the row length
// follows the current column count: column 2, row 2 is byte 324 on 80 columns.
uint32_t cellOffset(int column, int row) {
    return uint32_t(row) * platform::screenColumns() * 2 + uint32_t(column) * 2;
}
}  // namespace

uint8_t charAt(int column, int row) { return memory::screen(videoBase)[cellOffset(column, row)]; }
uint8_t attrAt(int column, int row) { return memory::screen(videoBase)[cellOffset(column, row) + 1]; }

std::string textAt(int column, int row, int width) {
    std::string text;
    for (int i = 0; i < width; ++i) {
        char utf8[4];
        // The array has no end mark, so the returned length bounds the append. A frame character
        // such as ═ takes three bytes.
        text.append(utf8, cp437ToUtf8(charAt(column + i, row), utf8));
    }
    return text;
}

std::vector<uint8_t> screenBytesNow() {
    const uint8_t* screen = memory::screen(videoBase);
    return std::vector<uint8_t>(screen, screen + memory::screenBytes());
}

void fillPattern(uint32_t seed) {
    std::mt19937 random(seed);
    uint8_t* screen = memory::screen(videoBase);
    for (uint32_t i = 0; i < memory::screenBytes(); ++i) screen[i] = uint8_t(random());
}

std::vector<uint8_t> windowCells(int column, int row) {
    const uint8_t* screen = memory::screen(videoBase);
    std::vector<uint8_t> cells;
    for (int r = 0; r < 16; ++r) {
        const uint32_t start = cellOffset(column, row + r);
        // A row of 21 cells is 42 bytes, and the rows are joined without gaps, which withWindow
        // relies on when it reads row r from byte r * 42.
        cells.insert(cells.end(), screen + start, screen + start + 42);
    }
    return cells;
}

std::vector<uint8_t> withWindow(std::vector<uint8_t> screen, const std::vector<uint8_t>& cells,
                                int column, int row) {
    for (int r = 0; r < 16; ++r)
        for (int b = 0; b < 42; ++b) screen[cellOffset(column, row + r) + b] = cells[r * 42 + b];
    return screen;
}
