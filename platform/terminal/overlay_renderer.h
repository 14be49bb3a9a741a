// The calculator's video memory over the shadow screen, and the escape
// sequences that bring the terminal in line with it, cell by changed cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/shadow_screen.h"

namespace terminal {

// Video memory in TextScreen layout (2 bytes a cell, `columns` cells a row).
// A cell whose two bytes are both 0 was never written by the calculator
// and shows the shadow screen; that is also what reading it gives, so a
// background saved and put back marks the cell unwritten again.
class Overlay {
public:
    void resize(int columns, int rows);   // every cell unwritten
    // Keeps the 21 x 16 block at (fromCol, fromRow) and puts it at
    // (toCol, toRow) of a screen of the new size; everything else unwritten.
    void relayout(int columns, int rows, int fromCol, int fromRow, int toCol, int toRow,
                  int width, int height);
    void clear();

    uint8_t read(uint32_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    void write(uint32_t offset, uint8_t value) {
        if (offset < bytes_.size() && bytes_[offset] != value) {
            bytes_[offset] = value;
            changed_ = true;
        }
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool written(int column, int row) const;
    uint8_t character(int column, int row) const { return bytes_[index(column, row)]; }
    uint8_t attribute(int column, int row) const { return bytes_[index(column, row) + 1]; }

    // Set by writes that changed a byte; the renderer clears it.
    bool changed() const { return changed_; }
    void settle() { changed_ = false; }

private:
    size_t index(int column, int row) const { return (size_t(row) * columns_ + column) * 2; }
    std::vector<uint8_t> bytes_;
    int columns_ = 0;
    int rows_ = 0;
    bool changed_ = false;
};

// SGR for a PC text attribute: foreground low nibble, background bits 4-6,
// in the CGA colour order.
std::string sgrForAttribute(uint8_t attribute);
// SGR that sets exactly this rendition from any pen (hyperlinks aside:
// those are OSC 8, from the shadow screen).
std::string sgrForRendition(const Rendition& r);

// Knows what the terminal shows in each cell of the screen and writes the
// difference to what it should show: overlay cells where the calculator
// wrote, the shadow screen elsewhere.
class OverlayRenderer {
public:
    // The terminal shows the shadow screen (the calculator is not up).
    void begin(const ShadowScreen& shadow);
    // The terminal shows a blank screen of the shadow's size (a fresh
    // alternate screen): what the shadow holds is drawn on it.
    void beginOnBlank(const ShadowScreen& shadow);
    // What the terminal shows is unknown (it was resized): all is sent again.
    void invalidate();
    // The cursor was moved by others: the next move is sent whatever it is.
    void forgetCursor() { cursorRow_ = cursorColumn_ = -1; }

    // Escape sequences that bring the terminal in line. Moves the cursor and
    // changes the pen and the hyperlink; the caller puts them back afterwards.
    std::string render(const ShadowScreen& shadow, const Overlay& overlay);

private:
    // A cell as the terminal shows it: the shadow's cell (its numbers), an
    // overlay cell (code page 437 character and attribute), or unknown.
    struct Shown {
        uint32_t text = 0;
        uint16_t style = 0;
        uint8_t width = 1;
        uint8_t kind = 0;
        bool operator==(const Shown&) const = default;
    };
    static constexpr uint8_t shadowCell = 0, overlayCell = 1, unknownCell = 2;

    Shown wanted(const ShadowScreen& shadow, const Overlay& overlay, int row, int column) const;
    void moveTo(std::string& out, int row, int column);
    void setPen(std::string& out, const ShadowScreen& shadow, const Shown& cell);
    void sized(int rows, int columns, Shown fill);

    std::vector<Shown> shown_;
    int rows_ = 0;
    int columns_ = 0;
    int cursorRow_ = -1;      // where the terminal's cursor is; -1 unknown
    int cursorColumn_ = -1;
    bool penKnown_ = false;
    Rendition pen_;
    uint16_t link_ = 0;
    bool linkKnown_ = true;   // the terminal's hyperlink is link_
};

}  // namespace terminal
