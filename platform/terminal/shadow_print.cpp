// Characters into the shadow's cells: wrapping, wide characters and their
// halves, combining marks and joined clusters, the DEC character sets.
#include "platform/terminal/shadow_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/char_width.h"

namespace terminal {
namespace {

// DEC Special Graphics for 60h..7Eh: the line-drawing set of ESC ( 0.
constexpr char16_t decGraphics[31] = {
    0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1,   // ◆ ▒ ␉ ␌ ␍ ␊ ° ±
    0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA,   // ␤ ␋ ┘ ┐ ┌ └ ┼ ⎺
    0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524, 0x2534, 0x252C,   // ⎻ ─ ⎼ ⎽ ├ ┤ ┴ ┬
    0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,           // │ ≤ ≥ π ≠ £ ·
};

bool nonCharacter(char32_t ch) { return (ch & 0xFFFE) == 0xFFFE || (ch >= 0xFDD0 && ch <= 0xFDEF); }

// kitty's widths where they are not glibc's.
int kittyWidth(char32_t ch, int width) {
    if (ch == 0xAD || (ch >= 0x1F3FB && ch <= 0x1F3FF)) return 0;
    if (ch >= 0x1160 && ch <= 0x11FF) return 1;
    if (width < 0 && ch >= 0x1F000 && ch <= 0x1FAFF) return 2;
    return width;
}

// Every byte of x is printable ASCII (20h..7Eh).
bool allPrintable(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t below = (x - 0x20 * ones) & ~x;                  // high bit set where a byte < 20h
    const uint64_t above = ((x & ~highs) + ones) | x;               // high bit set where a byte >= 7Fh
    return ((below | above) & highs) == 0;
}

bool printable(uint8_t byte) { return uint8_t(byte - 0x20) < 0x5F; }

// The well-formed three-byte UTF-8 character at p (lead byte E0h-EFh), or 0.
char32_t threeByteCharacter(const uint8_t* p) {
    if ((p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    const char32_t ch = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF) ? 0 : ch;
}

}  // namespace

size_t ShadowScreen::printAscii(const uint8_t* data, size_t count) {
    if (modes_.insert) {
        print(data[0], 1);
        return 1;
    }
    size_t taken = 0;
    while (taken < count && printable(data[taken])) {
        if (cursor_.waitsToWrap && modes_.autowrap) wrapIfWaiting();
        const int column = cursor_.column;
        const uint8_t* from = data + taken;
        const uint8_t* const stop = from + std::min(size_t(columns_ - column), count - taken);
        // Marked as written up to the cell after the run once its end is
        // known: blanking the row again (a scroll) then rewrites no more.
        StoredCell* line = store_.rowUpTo(cursor_.row, column + 1);
        // Half a wide character written over leaves its other half blank.
        if (line[column].width == 0 && column > 0) line[column - 1] = blankLike(line[column - 1]);
        const uint64_t cell = uint64_t(penStyle()) << 32 | uint64_t(1) << 48;   // the layout of StoredCell
        StoredCell* out = line + column;
        const uint8_t* q = from;
        while (stop - q >= 8) {
            uint64_t eight;
            std::memcpy(&eight, q, 8);
            if (!allPrintable(eight)) break;
            for (int k = 0; k < 8; ++k) {
                const uint64_t c = cell | q[k];
                std::memcpy(static_cast<void*>(out + k), &c, 8);
            }
            q += 8;
            out += 8;
        }
        while (q < stop && printable(*q)) {
            const uint64_t c = cell | *q++;
            std::memcpy(static_cast<void*>(out++), &c, 8);
        }
        const int run = int(q - from);
        const int last = column + run - 1;
        store_.rowUpTo(cursor_.row, std::min(columns_, last + 2));
        if (last + 1 < columns_ && line[last + 1].width == 0) line[last + 1] = blankLike(line[last + 1]);
        lastPrinted_ = q[-1];
        lastWidth_ = 1;
        lastRow_ = cursor_.row;
        lastColumn_ = last;
        taken += size_t(run);
        if (last + 1 < columns_) {
            cursor_.column = last + 1;
            continue;
        }
        cursor_.column = columns_ - 1;
        if (modes_.autowrap) {
            cursor_.waitsToWrap = true;
            continue;
        }
        // No wrapping: the rest of the run lands in the last column, the
        // last byte of it showing.
        size_t end = taken;
        while (end < count && printable(data[end])) ++end;
        if (end > taken) {
            line[columns_ - 1].text = data[end - 1];
            lastPrinted_ = data[end - 1];
            lastWidth_ = 1;
        }
        taken = end;
    }
    return taken;
}

size_t ShadowScreen::wholeCharacter(const uint8_t* p, const uint8_t* end) {
    // Two- and three-byte UTF-8, well formed; the rest goes by step().
    if (p[0] < 0xE0) {
        if ((p[1] & 0xC0) != 0x80) return 0;
        codepoint(char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F));
        return 2;
    }
    const char32_t ch = threeByteCharacter(p);
    if (ch == 0) return 0;
    if (charWidth(ch) == 2) {
        if (const size_t taken = printWide(p, end)) return taken;
    }
    codepoint(ch);
    return 3;
}

void ShadowScreen::codepoint(char32_t ch) {
    if (ch < 0xA0) {
        if (rules_.decodedC1Controls) {
            // As ESC and the byte 40h below it: U+009B is CSI.
            startEscape();
            step(uint8_t(ch - 0x40));
            if (ch == 0x98 && rules_.printSos) state_ = State::ground;
        }
        return;
    }
    int width = charWidth(ch);
    if (rules_.kittyWidths) {
        if (nonCharacter(ch)) return;
        width = kittyWidth(ch, width);
    }
    if (width < 0) {
        if (rules_.dropUnknownWidth) return;
        if (nonCharacter(ch)) ch = 0xFFFD;
        width = 1;
    }
    if (rules_.joinAfterZwj) {
        if (ch == 0x200D) {
            joinNext_ = true;
            return;
        }
        if (joinNext_) {
            joinNext_ = false;
            combine(0x200D);
            combine(ch);
            return;
        }
    }
    if (width == 0) {
        combine(ch);
        if (ch == 0xFE0F && rules_.kittyWidths) widenForEmoji();
        return;
    }
    print(ch, width);
}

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
    if (cursor_.row == bottom()) store_.scrollRows(top(), bottom(), 1, erasedCell());
    else if (cursor_.row < rows_ - 1) ++cursor_.row;
}

void ShadowScreen::putCells(int column, int width, uint32_t text) {
    StoredCell* line = store_.rowUpTo(cursor_.row, std::min(columns_, column + width + 1));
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
    advancePast(ch, width);
}

void ShadowScreen::advancePast(char32_t ch, int width) {
    lastPrinted_ = ch;
    lastWidth_ = uint8_t(width);
    lastRow_ = cursor_.row;
    lastColumn_ = cursor_.column;
    cursor_.column += width;
    if (cursor_.column >= columns_) {
        cursor_.column = columns_ - 1;
        cursor_.waitsToWrap = modes_.autowrap;
    }
}

size_t ShadowScreen::printWide(const uint8_t* p, const uint8_t* end) {
    // Characters two cells wide, three bytes each, one after another (CJK
    // text), from the one at p, as print() takes them when it has nothing
    // else to do: no insert mode, no single shift, no joiner waiting, room
    // on the line (on a screen one column wide print() drops them before a
    // wrap). 0: the first is for print().
    if (modes_.insert || singleShift_ != 0 || joinNext_ || columns_ < 2) return 0;
    const uint8_t* q = p;
    while (end - q >= 3 && (q[0] & 0xF0) == 0xE0) {
        const char32_t ch = threeByteCharacter(q);
        if (ch == 0 || charWidth(ch) != 2) break;
        if (cursor_.waitsToWrap) wrapIfWaiting();
        if (cursor_.column == columns_ - 1) break;
        putCells(cursor_.column, 2, ch);
        advancePast(ch, 2);
        q += 3;
    }
    return size_t(q - p);
}

void ShadowScreen::combine(char32_t ch) {
    // Onto the character before the cursor, or under it while it waits to
    // wrap; nothing there, nothing to join.
    int column = cursor_.waitsToWrap ? cursor_.column : cursor_.column - 1;
    if (column < 0) return;
    StoredCell* line = store_.row(cursor_.row);
    if (line[column].width == 0 && column > 0) --column;
    StoredCell& cell = line[column];
    if (cell.text == 0 && !rules_.combineOntoErased) return;
    cell.text = store_.joined(cell.text == 0 ? U' ' : cell.text, ch);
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
