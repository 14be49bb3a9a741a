// The overlay and its renderer: only cells that differ from what the
// terminal shows are sent.
#include "platform/terminal/overlay_renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/common/cp437.h"

namespace terminal {
namespace {

constexpr uint8_t unknownWidth = 255;   // a cell whose content the terminal may show anyhow
constexpr uint8_t cgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Cell unknownCell() {
    Cell c;
    c.width = unknownWidth;
    return c;
}

Rendition renditionForAttribute(uint8_t attribute) {
    Rendition r;
    r.foreground.kind = 1;
    r.foreground.index = uint8_t(cgaToAnsi[attribute & 7] + ((attribute & 8) ? 8 : 0));
    r.background.kind = 1;
    r.background.index = cgaToAnsi[(attribute >> 4) & 7];
    r.blink = (attribute & 0x80) != 0;
    return r;
}

void appendColour(std::string& out, const Colour& c, int base, int brightBase) {
    char text[32];
    if (c.kind == 1 && c.index < 8) {
        std::snprintf(text, sizeof text, ";%d", base + c.index);
    } else if (c.kind == 1 && c.index < 16) {
        std::snprintf(text, sizeof text, ";%d", brightBase + c.index - 8);
    } else if (c.kind == 1) {
        std::snprintf(text, sizeof text, ";%d;5;%d", base + 8, c.index);
    } else if (c.kind == 2) {
        std::snprintf(text, sizeof text, ";%d;2;%d;%d;%d", base + 8, c.red, c.green, c.blue);
    } else {
        return;
    }
    out += text;
}

}  // namespace

void Overlay::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    bytes_.assign(size_t(columns) * rows * 2, 0);
    changed_ = true;
}

void Overlay::relayout(int columns, int rows, int fromCol, int fromRow, int toCol, int toRow,
                       int width, int height) {
    const std::vector<uint8_t> old = bytes_;
    const int oldColumns = columns_;
    const int oldRows = rows_;
    resize(columns, rows);
    for (int dy = 0; dy < height; ++dy) {
        for (int dx = 0; dx < width; ++dx) {
            const int sc = fromCol + dx, sr = fromRow + dy, dc = toCol + dx, dr = toRow + dy;
            if (sc >= oldColumns || sr >= oldRows || dc >= columns || dr >= rows) continue;
            const size_t from = (size_t(sr) * oldColumns + sc) * 2;
            bytes_[index(dc, dr)] = old[from];
            bytes_[index(dc, dr) + 1] = old[from + 1];
        }
    }
}

void Overlay::clear() {
    if (std::any_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b != 0; })) changed_ = true;
    std::fill(bytes_.begin(), bytes_.end(), 0);
}

bool Overlay::written(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
    const size_t i = index(column, row);
    return bytes_[i] != 0 || bytes_[i + 1] != 0;
}

std::string sgrForAttribute(uint8_t attribute) { return sgrForRendition(renditionForAttribute(attribute)); }

std::string sgrForRendition(const Rendition& r) {
    std::string out = "\x1b[0";
    if (r.bold) out += ";1";
    if (r.italic) out += ";3";
    if (r.underline == 1) out += ";4";
    if (r.underline == 2) out += ";21";
    if (r.underline == 3) out += ";4:3";
    if (r.blink) out += ";5";
    if (r.reverse) out += ";7";
    if (r.strike) out += ";9";
    if (r.font > 0 && r.font <= 9) out += ";" + std::to_string(10 + r.font);
    appendColour(out, r.foreground, 30, 90);
    appendColour(out, r.background, 40, 100);
    out += 'm';
    return out;
}

void OverlayRenderer::begin(const ShadowScreen& shadow) {
    rows_ = shadow.rows();
    columns_ = shadow.columns();
    shown_.resize(size_t(rows_) * columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) shown_[size_t(r) * columns_ + c] = shadow.cell(r, c);
    cursorRow_ = cursorColumn_ = -1;
    penKnown_ = false;
}

void OverlayRenderer::invalidate() {
    std::fill(shown_.begin(), shown_.end(), unknownCell());
    cursorRow_ = cursorColumn_ = -1;
    penKnown_ = false;
}

Cell OverlayRenderer::wanted(const ShadowScreen& shadow, const Overlay& overlay, int row,
                             int column) const {
    if (overlay.written(column, row)) {
        Cell c;
        c.chars[0] = cp437ToUnicode(overlay.character(column, row));
        c.rendition = renditionForAttribute(overlay.attribute(column, row));
        return c;
    }
    Cell c = shadow.cell(row, column);
    // Half a wide character cannot be shown: the uncovered half is a blank.
    const bool halfCovered = (c.width == 2 && overlay.written(column + 1, row)) ||
                             (c.width == 0 && overlay.written(column - 1, row));
    if (halfCovered) {
        c.chars[0] = 0;
        c.chars[1] = 0;
        c.width = 1;
    }
    return c;
}

void OverlayRenderer::moveTo(std::string& out, int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    out += text;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void OverlayRenderer::setRendition(std::string& out, const Rendition& r) {
    if (penKnown_ && pen_ == r) return;
    out += sgrForRendition(r);
    pen_ = r;
    penKnown_ = true;
}

std::string OverlayRenderer::render(const ShadowScreen& shadow, const Overlay& overlay) {
    if (shadow.rows() != rows_ || shadow.columns() != columns_) {
        rows_ = shadow.rows();
        columns_ = shadow.columns();
        shown_.assign(size_t(rows_) * columns_, unknownCell());
        cursorRow_ = cursorColumn_ = -1;
    }
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        Cell* line = &shown_[size_t(row) * columns_];
        for (int col = 0; col < columns_; ++col) {
            const Cell want = wanted(shadow, overlay, row, col);
            if (want.width == 0) continue;   // drawn with its left half
            const bool wide = want.width == 2 && col + 1 < columns_;
            Cell rightHalf = want;
            rightHalf.width = 0;
            for (char32_t& ch : rightHalf.chars) ch = 0;
            if (line[col] == want && (!wide || line[col + 1] == rightHalf)) {
                if (wide) ++col;
                continue;
            }
            if (want.chars[0] == 0 && !wide) {
                // An erased run: erase it the same way, so it stays erased.
                int end = col + 1;
                while (end < columns_) {
                    const Cell next = wanted(shadow, overlay, row, end);
                    if (next.chars[0] != 0 || next.width != 1 || !(next.rendition == want.rendition) ||
                        line[end] == next)
                        break;
                    ++end;
                }
                moveTo(out, row, col);
                setRendition(out, want.rendition);
                // To the end of the line, EL: terminals that keep track of
                // the cells a line uses (tmux) then drop them as unused again.
                if (end == columns_) out += "\x1b[K";
                else out += "\x1b[" + std::to_string(end - col) + "X";
                for (int i = col; i < end; ++i) line[i] = want;
                // Erasing half of a wide character erases all of it.
                if (end < columns_ && line[end].width == 0) line[end] = unknownCell();
                if (col > 0 && line[col - 1].width == 2) line[col - 1] = unknownCell();
                col = end - 1;
                continue;
            }
            moveTo(out, row, col);
            setRendition(out, want.rendition);
            for (char32_t ch : want.chars) {
                if (ch == 0) break;
                appendUtf8(out, ch);
            }
            const int width = wide ? 2 : 1;
            if (!wide && line[col].width == 2 && col + 1 < columns_) line[col + 1] = unknownCell();
            if (col > 0 && line[col].width == 0) line[col - 1] = unknownCell();
            line[col] = want;
            if (wide) line[col + 1] = rightHalf;
            cursorColumn_ += width;
            if (cursorColumn_ >= columns_) cursorRow_ = cursorColumn_ = -1;   // pending wrap
            if (wide) ++col;
        }
    }
    return out;
}

}  // namespace terminal
