// Characters into the shadow's cells: wrapping, wide characters and their
// halves, combining marks and joined clusters, the DEC character sets.
#include "platform/terminal/shadow_screen.h"

#include <algorithm>

namespace terminal {
namespace {

// DEC Special Graphics for 60h..7Eh: the line-drawing set of ESC ( 0.
constexpr char16_t decGraphics[31] = {
    0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1,   // ◆ ▒ ␉ ␌ ␍ ␊ ° ±
    0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA,   // ␤ ␋ ┘ ┐ ┌ └ ┼ ⎺
    0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524, 0x2534, 0x252C,   // ⎻ ─ ⎼ ⎽ ├ ┤ ┴ ┬
    0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,           // │ ≤ ≥ π ≠ £ ·
};

StoredCell blankLike(const StoredCell& cell) { return StoredCell{0, cell.style, 1, 0}; }

}  // namespace

char32_t ShadowScreen::mapCharset(char32_t ch) const {
    const uint8_t set = modes_.charset[singleShift_ != 0 ? singleShift_ : modes_.shiftedIn];
    if (set == '0' && ch >= 0x60 && ch <= 0x7E) return decGraphics[ch - 0x60];
    if (set == 'A' && ch == '#') return 0x00A3;   // the United Kingdom set: £
    return ch;
}

void ShadowScreen::wrapIfWaiting() {
    if (!cursor_.waitsToWrap) return;
    cursor_.waitsToWrap = false;
    if (!modes_.autowrap) return;
    cursor_.column = 0;
    if (cursor_.row == bottom()) store_.scrollRows(top(), bottom(), 1, StoredCell{0, eraseStyle(), 1, 0});
    else if (cursor_.row < rows_ - 1) ++cursor_.row;
}

void ShadowScreen::putCells(int column, int width, uint32_t text) {
    StoredCell* line = store_.row(cursor_.row);
    // Half a wide character written over leaves its other half blank.
    if (line[column].width == 0 && column > 0) line[column - 1] = blankLike(line[column - 1]);
    const int end = column + width;   // first cell after the new character
    if (line[end - 1].width == 2 && end < columns_) line[end] = blankLike(line[end]);
    const uint16_t style = penStyle();
    line[column] = StoredCell{text, style, uint8_t(width), 0};
    if (width == 2) line[column + 1] = StoredCell{0, style, 0, 0};
}

void ShadowScreen::print(char32_t ch, int width) {
    if (singleShift_ != 0) {
        singleShift_ = 0;
        charsetsChanged();
    }
    if (width > columns_) return;
    if (cursor_.waitsToWrap) wrapIfWaiting();
    if (width == 2 && cursor_.column == columns_ - 1) {
        if (!modes_.autowrap) return;
        // A wide character does not fit the last column: it goes to the
        // next line, the last column keeps what it had.
        cursor_.waitsToWrap = true;
        wrapIfWaiting();
    }
    if (modes_.insert) {
        // The rest of the line moves right to make room; what goes over the
        // edge is lost, and so is a wide character cut in two by it.
        StoredCell* line = store_.row(cursor_.row);
        const int column = cursor_.column;
        if (line[column].width == 0 && column > 0) line[column - 1] = blankLike(line[column - 1]);
        std::copy_backward(line + column, line + columns_ - width, line + columns_);
        for (int c = column; c < column + width; ++c) line[c] = blankLike(line[c]);
        if (line[columns_ - 1].width == 2) line[columns_ - 1] = blankLike(line[columns_ - 1]);
        if (column + width < columns_ && line[column + width].width == 0) line[column + width] = blankLike(line[column + width]);
    }
    putCells(cursor_.column, width, ch);
    lastPrinted_ = ch;
    lastRow_ = cursor_.row;
    lastColumn_ = cursor_.column;
    cursor_.column += width;
    if (cursor_.column >= columns_) {
        cursor_.column = columns_ - 1;
        cursor_.waitsToWrap = modes_.autowrap;
    }
}

void ShadowScreen::combine(char32_t ch) {
    // Onto the character before the cursor, or under it while it waits to
    // wrap; nothing there, nothing to join.
    int column = cursor_.waitsToWrap ? cursor_.column : cursor_.column - 1;
    if (column < 0) return;
    StoredCell* line = store_.row(cursor_.row);
    if (line[column].width == 0 && column > 0) --column;
    StoredCell& cell = line[column];
    if (cell.text == 0) return;
    cell.text = store_.joined(cell.text, ch);
    if (store_.clustersFull()) {
        store_.collect();
        penChanged();
    }
}

void ShadowScreen::widenForEmoji() {
    // kitty: VS16 asks for the emoji form, two cells wide, of a narrow
    // character right before the cursor.
    if (cursor_.waitsToWrap) return;
    const int column = cursor_.column - 1;
    if (column < 0 || column + 1 >= columns_) return;
    StoredCell* line = store_.row(cursor_.row);
    StoredCell& cell = line[column];
    const char32_t base = store_.baseOf(cell.text);
    if (cell.width != 1 || !(base >= 0x80 || base == '#' || base == '*' || (base >= '0' && base <= '9'))) return;
    if (line[column + 1].width == 2 && column + 2 < columns_) line[column + 2] = blankLike(line[column + 2]);
    cell.width = 2;
    line[column + 1] = StoredCell{0, cell.style, 0, 0};
    cursor_.column += 1;
    if (cursor_.column >= columns_) {
        cursor_.column = columns_ - 1;
        cursor_.waitsToWrap = modes_.autowrap;
    }
}

}  // namespace terminal
