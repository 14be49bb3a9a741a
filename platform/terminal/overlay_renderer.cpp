// The overlay and its renderer: only cells that differ from what the
// terminal shows are sent.
#include "platform/terminal/overlay_renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/common/cp437.h"

namespace terminal {
namespace {

constexpr uint8_t cgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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
    char text[40];
    if (c.kind == 1 && c.index < 8) {
        std::snprintf(text, sizeof text, ";%d", base + c.index);
    } else if (c.kind == 1 && c.index < 16) {
        std::snprintf(text, sizeof text, ";%d", brightBase + c.index - 8);
    } else if (c.kind == 1 || c.kind == 3) {
        std::snprintf(text, sizeof text, ";%d;5;%d", base + 8, c.index);
    } else if (c.kind == 2) {
        std::snprintf(text, sizeof text, ";%d;2;%d;%d;%d", base + 8, c.red, c.green, c.blue);
    } else {
        return;
    }
    out += text;
}

// Underline colour in the colon form: a terminal that does not know SGR 58
// skips it whole, where 58;5;9 would turn on blink and strike.
void appendUnderlineColour(std::string& out, const Colour& c) {
    char text[40];
    if (c.kind == 1 || c.kind == 3) std::snprintf(text, sizeof text, ";58:5:%d", c.index);
    else if (c.kind == 2) std::snprintf(text, sizeof text, ";58:2::%d:%d:%d", c.red, c.green, c.blue);
    else return;
    out += text;
}

// Tells whether the terminals may give the character another width than
// the shadow did (emoji and symbols): the cursor goes by a move after it.
// What an erase leaves in the terminal: the pen's background and nothing
// else. A blank that keeps more (the other half of a wide character written
// over) is drawn as a space in its rendition instead.
bool erasable(const Rendition& r) {
    Rendition erased;
    erased.background = r.background;
    return r == erased;
}

bool widthMayDiffer(uint32_t text) { return (text & clusterBit) || text >= 0x1F000 || (text >= 0x2000 && text < 0x2C00); }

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
    if (r.dim) out += ";2";
    if (r.italic) out += ";3";
    if (r.underline == 1) out += ";4";
    if (r.underline == 2) out += ";21";
    if (r.underline >= 3) out += ";4:" + std::to_string(r.underline);
    if (r.blink) out += ";5";
    if (r.reverse) out += ";7";
    if (r.conceal) out += ";8";
    if (r.strike) out += ";9";
    if (r.font > 0 && r.font <= 9) out += ";" + std::to_string(10 + r.font);
    if (r.overline) out += ";53";
    appendColour(out, r.foreground, 30, 90);
    appendColour(out, r.background, 40, 100);
    appendUnderlineColour(out, r.underlineColour);
    out += 'm';
    return out;
}

void OverlayRenderer::sized(int rows, int columns, Shown fill) {
    rows_ = rows;
    columns_ = columns;
    shown_.assign(size_t(rows) * columns, fill);
    cursorRow_ = cursorColumn_ = -1;
    penKnown_ = false;
}

void OverlayRenderer::begin(const ShadowScreen& shadow) {
    sized(shadow.rows(), shadow.columns(), Shown{});
    link_ = shadow.pen().link;   // the terminal took the program's hyperlink as the shadow did
    linkKnown_ = true;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const StoredCell& cell = shadow.stored(r, c);
            shown_[size_t(r) * columns_ + c] = Shown{cell.text, cell.style, cell.width, shadowCell};
        }
    }
}

void OverlayRenderer::beginOnBlank(const ShadowScreen& shadow) {
    sized(shadow.rows(), shadow.columns(), Shown{});   // style 0: erased in the default rendition
    link_ = shadow.pen().link;
    linkKnown_ = true;
}

void OverlayRenderer::invalidate() {
    std::fill(shown_.begin(), shown_.end(), Shown{0, 0, 1, unknownCell});
    cursorRow_ = cursorColumn_ = -1;
    penKnown_ = false;
    linkKnown_ = false;
}

OverlayRenderer::Shown OverlayRenderer::wanted(const ShadowScreen& shadow, const Overlay& overlay, int row,
                                               int column) const {
    if (overlay.written(column, row))
        return Shown{overlay.character(column, row), overlay.attribute(column, row), 1, overlayCell};
    const StoredCell& c = shadow.stored(row, column);
    // Half a wide character cannot be shown: the uncovered half is a blank.
    const bool halfCovered = (c.width == 2 && overlay.written(column + 1, row)) ||
                             (c.width == 0 && overlay.written(column - 1, row));
    if (halfCovered) return Shown{0, c.style, 1, shadowCell};
    return Shown{c.text, c.style, c.width, shadowCell};
}

void OverlayRenderer::moveTo(std::string& out, int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    out += text;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void OverlayRenderer::setPen(std::string& out, const ShadowScreen& shadow, const Shown& cell) {
    const Rendition r = cell.kind == overlayCell ? renditionForAttribute(uint8_t(cell.style)) : shadow.style(cell.style);
    // A terminal whose hyperlink is unknown gets it set, once the program
    // has sent any.
    if (r.link != link_ || (!linkKnown_ && !shadow.penLinkSequence().empty())) {
        out += shadow.hyperlinkSequence(r.link);
        link_ = r.link;
        linkKnown_ = true;
    }
    if (penKnown_ && pen_ == r) return;
    out += sgrForRendition(r);
    pen_ = r;
    penKnown_ = true;
}

std::string OverlayRenderer::render(const ShadowScreen& shadow, const Overlay& overlay) {
    if (shadow.rows() != rows_ || shadow.columns() != columns_)
        sized(shadow.rows(), shadow.columns(), Shown{0, 0, 1, unknownCell});
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        Shown* line = &shown_[size_t(row) * columns_];
        for (int col = 0; col < columns_; ++col) {
            const Shown want = wanted(shadow, overlay, row, col);
            if (want.kind == shadowCell && want.width == 0) continue;   // drawn with its left half
            const bool wide = want.width == 2 && col + 1 < columns_;
            const Shown rightHalf{0, want.style, 0, shadowCell};
            if (line[col] == want && (!wide || line[col + 1] == rightHalf)) {
                if (wide) ++col;
                continue;
            }
            if (want.kind == shadowCell && want.text == 0 && !wide && erasable(shadow.style(want.style))) {
                // An erased run: erase it the same way, so it stays erased
                // (no spaces that a selection would take).
                int end = col + 1;
                while (end < columns_) {
                    const Shown next = wanted(shadow, overlay, row, end);
                    if (!(next == want) || line[end] == next) break;
                    ++end;
                }
                moveTo(out, row, col);
                setPen(out, shadow, want);
                // To the end of the line, EL: terminals that keep track of
                // the cells a line uses (tmux) then drop them as unused again.
                if (end == columns_) out += "\x1b[K";
                else out += "\x1b[" + std::to_string(end - col) + "X";
                for (int i = col; i < end; ++i) line[i] = want;
                // Erasing half of a wide character erases all of it.
                if (end < columns_ && line[end].width == 0) line[end] = Shown{0, 0, 1, unknownCell};
                if (col > 0 && line[col - 1].width == 2) line[col - 1] = Shown{0, 0, 1, unknownCell};
                col = end - 1;
                continue;
            }
            moveTo(out, row, col);
            setPen(out, shadow, want);
            if (want.kind == overlayCell) appendUtf8(out, cp437ToUnicode(uint8_t(want.text)));
            else shadow.appendText(out, StoredCell{want.text, want.style, want.width, 0});
            const int width = wide ? 2 : 1;
            if (!wide && line[col].width == 2 && col + 1 < columns_) line[col + 1] = Shown{0, 0, 1, unknownCell};
            if (col > 0 && line[col].width == 0) line[col - 1] = Shown{0, 0, 1, unknownCell};
            line[col] = want;
            if (wide) line[col + 1] = rightHalf;
            cursorColumn_ += width;
            if (cursorColumn_ >= columns_ || (want.kind == shadowCell && widthMayDiffer(want.text)))
                cursorRow_ = cursorColumn_ = -1;   // waits to wrap, or the terminal may count otherwise
            if (wide) ++col;
        }
    }
    return out;
}

}  // namespace terminal
