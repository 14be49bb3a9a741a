// The shadow screen: libvterm's state layer drives a cell store whose
// scrolls turn the row order instead of moving every cell.
#include "platform/terminal/shadow_screen.h"

#include <vterm.h>

#include <algorithm>

namespace terminal {
namespace {

Colour colourOf(const VTermColor& c, bool isDefault) {
    Colour out;
    if (isDefault) return out;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.kind = 1;
        out.index = c.indexed.idx;
    } else {
        out.kind = 2;
        out.red = c.rgb.red;
        out.green = c.rgb.green;
        out.blue = c.rgb.blue;
    }
    return out;
}

void discardOutput(const char*, size_t, void*) {}   // answers are the real terminal's job

}  // namespace

void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

std::string utf8Of(const Cell& cell) {
    if (cell.chars[0] == 0) return " ";
    std::string out;
    for (char32_t ch : cell.chars) {
        if (ch == 0) break;
        appendUtf8(out, ch);
    }
    return out;
}

struct ShadowScreen::Callbacks {
    static ShadowScreen& self(void* user) { return *static_cast<ShadowScreen*>(user); }

    static int putglyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        self(user).putGlyph(info->chars, info->width, pos.row, pos.col);
        return 1;
    }
    static int scrollrect(VTermRect r, int downward, int rightward, void* user) {
        self(user).scroll(r.start_row, r.end_row, r.start_col, r.end_col, downward, rightward);
        return 1;
    }
    static int erase(VTermRect r, int, void* user) {
        self(user).erase(r.start_row, r.end_row, r.start_col, r.end_col);
        return 1;
    }
    static int initpen(void* user) {
        self(user).penNow_ = Rendition{};
        return 1;
    }
    static int setpenattr(VTermAttr attr, VTermValue* v, void* user) {
        Rendition& pen = self(user).penNow_;
        switch (attr) {
            case VTERM_ATTR_BOLD: pen.bold = v->boolean; break;
            case VTERM_ATTR_UNDERLINE: pen.underline = uint8_t(v->number); break;
            case VTERM_ATTR_ITALIC: pen.italic = v->boolean; break;
            case VTERM_ATTR_BLINK: pen.blink = v->boolean; break;
            case VTERM_ATTR_REVERSE: pen.reverse = v->boolean; break;
            case VTERM_ATTR_STRIKE: pen.strike = v->boolean; break;
            case VTERM_ATTR_FONT: pen.font = uint8_t(v->number); break;
            case VTERM_ATTR_FOREGROUND:
                pen.foreground = colourOf(v->color, VTERM_COLOR_IS_DEFAULT_FG(&v->color));
                break;
            case VTERM_ATTR_BACKGROUND:
                pen.background = colourOf(v->color, VTERM_COLOR_IS_DEFAULT_BG(&v->color));
                break;
            default: break;
        }
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* v, void* user) {
        self(user).setTermProp(int(prop), v);
        return 1;
    }
    static int resize(int rows, int columns, VTermPos* delta, void* user) {
        int shift = 0;
        self(user).resizeBuffers(rows, columns, &shift);
        delta->row -= shift;
        return 1;
    }
};

ShadowScreen::ShadowScreen(int rows, int columns) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, discardOutput, nullptr);
    state_ = vterm_obtain_state(vterm_);
    allocate(buffers_[0], rows, columns);
    allocate(buffers_[1], rows, columns);
    static const VTermStateCallbacks callbacks = [] {
        VTermStateCallbacks c{};
        c.putglyph = Callbacks::putglyph;
        c.scrollrect = Callbacks::scrollrect;
        c.erase = Callbacks::erase;
        c.initpen = Callbacks::initpen;
        c.setpenattr = Callbacks::setpenattr;
        c.settermprop = Callbacks::settermprop;
        c.resize = Callbacks::resize;
        return c;
    }();
    vterm_state_set_callbacks(state_, &callbacks, this);
    vterm_state_reset(state_, 1);
    // A reset announces the defaults; none of them was set by the program.
    cursorShape_ = 0;
}

ShadowScreen::~ShadowScreen() { vterm_free(vterm_); }

void ShadowScreen::allocate(Buffer& b, int rows, int columns) {
    b.cells.assign(size_t(rows) * columns, Cell{});
    b.rowOf.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) b.rowOf[r] = r;
    b.used.assign(size_t(rows), 0);
    b.tailPen.assign(size_t(rows), Rendition{});
}

Cell* ShadowScreen::line(int row, int upTo) {
    Buffer& b = buffer();
    const int kept = b.rowOf[row];
    Cell* cells = &b.cells[size_t(kept) * columns_];
    if (b.used[kept] < upTo) {
        Cell blank;
        blank.rendition = b.tailPen[kept];
        std::fill(cells + b.used[kept], cells + upTo, blank);
        b.used[kept] = upTo;
    }
    return cells;
}

void ShadowScreen::feed(const uint8_t* data, size_t count) {
    vterm_input_write(vterm_, reinterpret_cast<const char*>(data), count);
}

void ShadowScreen::resize(int rows, int columns) { vterm_set_size(vterm_, rows, columns); }

void ShadowScreen::resizeBuffers(int rows, int columns, int* cursorShift) {
    // Rows that no longer fit go off the top when the cursor would fall off
    // the bottom, as terminals do; the rest keeps its place.
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    const int shift = std::max(0, pos.row - (rows - 1));
    *cursorShift = shift;
    for (int which = 0; which < 2; ++which) {
        const int saved = active_;
        active_ = which;
        std::vector<Cell> old;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) old.push_back(cell(r, c));
        active_ = saved;
        Buffer& b = buffers_[which];
        allocate(b, rows, columns);
        const int shiftHere = which == active_ ? shift : 0;
        for (int r = 0; r < rows; ++r) {
            const int from = r + shiftHere;
            if (from >= rows_) break;
            for (int c = 0; c < std::min(columns, columns_); ++c)
                b.cells[size_t(r) * columns + c] = old[size_t(from) * columns_ + c];
            b.used[r] = std::min(columns, columns_);
        }
    }
    rows_ = rows;
    columns_ = columns;
}

void ShadowScreen::putGlyph(const uint32_t* chars, int width, int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    lastRow_ = row;
    lastColumn_ = column;
    lastWidth_ = width == 2 ? 2 : 1;
    if (width == 1 && chars[1] == 0) {
        // The common cases: one narrow character at the end of what the row
        // keeps, or over a narrow cell.
        Buffer& b = buffer();
        const int kept = b.rowOf[row];
        Cell& cell = b.cells[size_t(kept) * columns_ + column];
        if (column == b.used[kept]) {
            cell.chars[0] = chars[0];
            std::fill(cell.chars + 1, cell.chars + 6, 0);
            cell.width = 1;
            cell.rendition = penNow_;
            b.used[kept] = column + 1;
            return;
        }
        if (column < b.used[kept] && cell.width == 1) {
            cell.chars[0] = chars[0];
            if (cell.chars[1] != 0) std::fill(cell.chars + 1, cell.chars + 6, 0);
            cell.rendition = penNow_;
            return;
        }
    }
    Cell* line = this->line(row, column + 1);
    Cell& cell = line[column];
    if (cell.width != 1 || width != 1) {
        this->line(row, std::min(columns_, column + 3));
        // A character over half of a wide one leaves its other half blank.
        if (cell.width == 2 && width == 1 && column + 1 < columns_) {
            const Rendition r = line[column + 1].rendition;
            line[column + 1] = Cell{};
            line[column + 1].rendition = r;
        }
        if (cell.width == 0 && column > 0) {
            const Rendition r = line[column - 1].rendition;
            line[column - 1] = Cell{};
            line[column - 1].rendition = r;
        }
        if (width == 2 && column + 1 < columns_) {
            Cell& right = line[column + 1];
            if (right.width == 2 && column + 2 < columns_) line[column + 2] = Cell{};
            right = Cell{};
            right.width = 0;
            right.rendition = penNow_;
        }
    }
    Cell fresh;
    fresh.chars[0] = chars[0];
    for (int i = 1; i < 6 && chars[i - 1] != 0; ++i) fresh.chars[i] = chars[i];
    fresh.width = uint8_t(width == 2 ? 2 : 1);
    fresh.rendition = penNow_;
    cell = fresh;
}

void ShadowScreen::erase(int startRow, int endRow, int startColumn, int endColumn) {
    Cell blank;
    blank.rendition = penNow_;
    endRow = std::min(endRow, rows_);
    endColumn = std::min(endColumn, columns_);
    startColumn = std::max(startColumn, 0);
    if (endColumn <= startColumn) return;
    Buffer& b = buffer();
    for (int r = std::max(startRow, 0); r < endRow; ++r) {
        if (endColumn == columns_) {
            // To the end of the row: the blank tail just starts earlier.
            line(r, startColumn);
            const int kept = b.rowOf[r];
            b.used[kept] = startColumn;
            b.tailPen[kept] = penNow_;
        } else {
            std::fill_n(line(r, endColumn) + startColumn, endColumn - startColumn, blank);
        }
    }
}

void ShadowScreen::scroll(int startRow, int endRow, int startColumn, int endColumn, int downward, int rightward) {
    startRow = std::max(startRow, 0);
    startColumn = std::max(startColumn, 0);
    endRow = std::min(endRow, rows_);
    endColumn = std::min(endColumn, columns_);
    const int height = endRow - startRow, width = endColumn - startColumn;
    if (height <= 0 || width <= 0) return;
    if (std::abs(downward) >= height || std::abs(rightward) >= width) {
        erase(startRow, endRow, startColumn, endColumn);
        return;
    }
    if (rightward == 0 && startColumn == 0 && endColumn == columns_) {
        // Whole rows: turn the order and blank the rows that came in.
        std::vector<int>& rows = buffer().rowOf;
        if (downward > 0) {
            std::rotate(rows.begin() + startRow, rows.begin() + startRow + downward, rows.begin() + endRow);
            erase(endRow - downward, endRow, 0, columns_);
        } else if (downward < 0) {
            std::rotate(rows.begin() + startRow, rows.begin() + endRow + downward, rows.begin() + endRow);
            erase(startRow, startRow - downward, 0, columns_);
        }
        return;
    }
    // Part of the rows: move cells, in the order that never overwrites a
    // cell before it is moved.
    for (int r = startRow; r < endRow; ++r) line(r, columns_);
    const int rowStep = downward >= 0 ? 1 : -1, colStep = rightward >= 0 ? 1 : -1;
    const int firstRow = downward >= 0 ? startRow : endRow - 1;
    const int firstCol = rightward >= 0 ? startColumn : endColumn - 1;
    for (int i = 0; i < height - std::abs(downward); ++i) {
        const int r = firstRow + i * rowStep;
        for (int j = 0; j < width - std::abs(rightward); ++j) {
            const int c = firstCol + j * colStep;
            line(r, columns_)[c] = line(r + downward, columns_)[c + rightward];
        }
    }
    if (downward > 0) erase(endRow - downward, endRow, startColumn, endColumn);
    if (downward < 0) erase(startRow, startRow - downward, startColumn, endColumn);
    if (rightward > 0) erase(startRow, endRow, endColumn - rightward, endColumn);
    if (rightward < 0) erase(startRow, endRow, startColumn, startColumn - rightward);
}

void ShadowScreen::setTermProp(int prop, const void* value) {
    const VTermValue* v = static_cast<const VTermValue*>(value);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: cursorVisible_ = v->boolean; break;
        case VTERM_PROP_CURSORBLINK: cursorBlink_ = v->boolean; break;
        case VTERM_PROP_CURSORSHAPE: cursorShape_ = v->number; break;
        case VTERM_PROP_MOUSE: mouse_ = v->number; break;
        case VTERM_PROP_ALTSCREEN: {
            const int wanted = v->boolean ? 1 : 0;
            if (wanted == active_) break;
            active_ = wanted;
            altScreen_ = v->boolean;
            if (wanted == 1) allocate(buffers_[1], rows_, columns_);   // the alternate screen starts blank
            break;
        }
        default: break;
    }
}

Cell ShadowScreen::cell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return Cell{};
    const Buffer& b = buffers_[active_];
    const int kept = b.rowOf[row];
    if (column >= b.used[kept]) {
        Cell blank;
        blank.rendition = b.tailPen[kept];
        return blank;
    }
    return b.cells[size_t(kept) * columns_ + column];
}

ShadowCursor ShadowScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    ShadowCursor out;
    out.row = pos.row;
    out.column = pos.col;
    out.visible = cursorVisible_;
    if (cursorShape_ != 0) {
        // DECSCUSR: 1/2 block, 3/4 underline, 5/6 bar; odd ones blink.
        const int base = cursorShape_ == VTERM_PROP_CURSORSHAPE_UNDERLINE ? 3
                         : cursorShape_ == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? 5 : 1;
        out.shape = base + (cursorBlink_ ? 0 : 1);
    }
    return out;
}

Rendition ShadowScreen::pen() const { return penNow_; }

bool ShadowScreen::lastCharacterEndedRow(int row, int* column) const {
    if (lastRow_ != row || lastColumn_ + lastWidth_ != columns_) return false;
    *column = lastColumn_;
    return true;
}

std::string ShadowScreen::text() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        std::string line;
        for (int col = 0; col < columns_; ++col) {
            const Cell c = cell(row, col);
            if (c.width == 0) continue;
            line += utf8Of(c);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace terminal
