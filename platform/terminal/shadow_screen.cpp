// The shadow screen's outside: making and resizing it, the rules of the
// terminal outside, and reading cells, the cursor and the text back.
#include "platform/terminal/shadow_screen.h"

#include <algorithm>

namespace terminal {

// A cell whose first character is 0 gives one space. The loop also ends at the end of the array,
// so a cell filled to its last slot needs no terminating 0.
std::string utf8Of(const Cell& cell) {
    if (cell.chars[0] == 0) return " ";
    std::string out;
    for (char32_t ch : cell.chars) {
        if (ch == 0) break;
        appendUtf8(out, ch);
    }
    return out;
}

// `outer_` is declared before `rules_`, so it already holds generic when `rulesFor()` reads it;
// keep that order in the class.
ShadowScreen::ShadowScreen(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)), rules_(rulesFor(outer_)) {
    reset(true);
}

// This replaces any rules given earlier through `setRules()`.
void ShadowScreen::setOuterTerminal(OuterTerminal outer) {
    outer_ = outer;
    rules_ = rulesFor(outer);
}

void ShadowScreen::resize(int rows, int columns) {
    rows = std::clamp(rows, 1, 4096);
    columns = std::clamp(columns, 1, 4096);
    // An unchanged size leaves the margins, a pending wrap and the character for REP as they were.
    if (rows == rows_ && columns == columns_) return;
    // Rows that no longer fit go off the top when the cursor would fall off
    // the bottom, as terminals do; the rest keeps its place.
    const int shift = std::max(0, cursor_.row - (rows - 1));
    store_.resize(rows, columns, shift);
    // With the cursor on row 23, shrinking to 10 rows gives a shift of 14 and puts it on row 9.
    cursor_.row -= shift;
    // `columns_` must still hold the old width here and down to the tab stops, so it is assigned
    // only after them.
    if (columns != columns_) cursor_.waitsToWrap = false;
    cursor_.column = std::min(cursor_.column, columns - 1);
    for (Saved& s : saved_) {
        s.row = std::min(s.row, rows - 1);
        s.column = std::min(s.column, columns - 1);
        if (columns != columns_) s.waitsToWrap = false;   // as the cursor's own
    }
    tabStops_.resize(size_t(columns), 0);
    // Only the added columns get default stops, the first at the old width rounded up to a
    // multiple of 8: going from 77 to 100 sets 80, 88 and 96.
    for (int c = (columns_ + 7) / 8 * 8; c < columns; c += 8) tabStops_[c] = 1;
    rows_ = rows;
    columns_ = columns;
    marginTop_ = 0;
    marginBottom_ = rows - 1;
    modes_.marginTop = modes_.marginBottom = 0;
    // The cell remembered for REP may have moved or gone.
    lastRow_ = lastColumn_ = -1;
    lastPrinted_ = 0;
}

Cell ShadowScreen::cell(int row, int column) const {
    Cell out;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return out;
    const StoredCell& s = store_.at(row, column);
    char32_t chars[CellStore::maxClusterChars];
    const int n = store_.charsOf(s.text, chars, CellStore::maxClusterChars);
    // A cluster longer than `cellChars` is cut here, while `text()` reads it from the store.
    std::copy_n(chars, std::min(n, cellChars), out.chars);
    out.width = s.width;
    out.rendition = store_.styles.at(s.style);
    return out;
}

ShadowCursor ShadowScreen::cursor() const {
    ShadowCursor out;
    out.row = cursor_.row;
    out.column = cursor_.column;
    out.visible = cursorVisible_;
    out.shape = cursorShape_;
    out.waitsToWrap = cursor_.waitsToWrap;
    return out;
}

bool ShadowScreen::lastCharacterEndedRow(int row, int* column) const {
    if (!cursor_.waitsToWrap || cursor_.row != row) return false;
    int start = columns_ - 1;
    // Width 0 marks the second half of a wide character: in 80 columns, one filling 78 and 79
    // starts at 78.
    if (start > 0 && store_.at(row, start).width == 0) --start;
    *column = start;
    return true;
}

std::string ShadowScreen::text() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        std::string line;
        for (int col = 0; col < columns_; ++col) {
            const StoredCell& c = store_.at(row, col);
            if (c.width == 0) continue;
            store_.appendText(line, c);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace terminal
