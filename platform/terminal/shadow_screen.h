// The shadow screen: libvterm's parser and terminal state fed the same bytes
// as the terminal, over a cell store of our own (scrolling turns rows, it
// moves no cells), so every cell, colour, the pen and the cursor can be put
// back after the calculator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/outer_terminal.h"

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace terminal {

// A colour as a cell or the pen holds it.
struct Colour {
    uint8_t kind = 0;   // 0 the terminal's default, 1 palette index, 2 RGB
    uint8_t index = 0;
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

// Rendition of a cell or of the pen.
struct Rendition {
    bool bold = false;
    uint8_t underline = 0;   // 0 none, 1 single, 2 double, 3 curly
    bool italic = false;
    bool blink = false;
    bool reverse = false;
    bool strike = false;
    uint8_t font = 0;
    Colour foreground;
    Colour background;
    bool operator==(const Rendition&) const = default;
};

// What one cell shows.
struct Cell {
    char32_t chars[6] = {};   // base character and combining marks; 0 erased
    uint8_t width = 1;        // 2: a wide character, 0: the right half of one
    Rendition rendition;
    bool operator==(const Cell&) const = default;
};

// Appends ch in UTF-8.
void appendUtf8(std::string& out, char32_t ch);
// The cell's characters in UTF-8 (a blank for an erased cell).
std::string utf8Of(const Cell& cell);

struct ShadowCursor {
    int row = 0;
    int column = 0;
    bool visible = true;
    int shape = 0;        // 0 never set by the program, else DECSCUSR's 1..6
};

class ShadowScreen {
public:
    ShadowScreen(int rows, int columns);
    ~ShadowScreen();
    ShadowScreen(const ShadowScreen&) = delete;
    ShadowScreen& operator=(const ShadowScreen&) = delete;

    void feed(const uint8_t* data, size_t count);
    void feed(const std::string& data) { feed(reinterpret_cast<const uint8_t*>(data.data()), data.size()); }
    void resize(int rows, int columns);
    // The terminal outside, whose rules decide the cases where terminals
    // differ; generic until the session has found out.
    void setOuterTerminal(OuterTerminal outer) { outer_ = outer; }
    OuterTerminal outerTerminal() const { return outer_; }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Cell cell(int row, int column) const;
    ShadowCursor cursor() const;
    Rendition pen() const;
    bool altScreen() const { return altScreen_; }
    int mouseMode() const { return mouse_; }

    // The last character printed ended at the right edge of `row` (the
    // cursor there may be waiting to wrap); its column in `column`.
    bool lastCharacterEndedRow(int row, int* column) const;

    // Row and column of the text, one line per row, trailing blanks cut.
    std::string text() const;

    // libvterm's state calls these.
    struct Callbacks;

private:
    // The cells of one buffer (normal or alternate screen). Rows are reached
    // through `rowOf`, so that a scroll only turns the row order; each kept
    // row holds its first `used` cells, and the rest of it is blank in
    // `tailPen`, so that erasing to the end of a row stores nothing.
    struct Buffer {
        std::vector<Cell> cells;
        std::vector<int> rowOf;
        std::vector<int> used;
        std::vector<Rendition> tailPen;
    };
    Buffer& buffer() { return buffers_[active_]; }
    // The row's cells, the first `upTo` of them stored.
    Cell* line(int row, int upTo);
    void allocate(Buffer& b, int rows, int columns);
    void erase(int startRow, int endRow, int startColumn, int endColumn);
    void scroll(int startRow, int endRow, int startColumn, int endColumn, int downward, int rightward);
    void putGlyph(const uint32_t* chars, int width, int row, int column);
    void resizeBuffers(int rows, int columns, int* cursorShift);
    void setTermProp(int prop, const void* value);

    VTerm* vterm_;
    VTermState* state_;
    int rows_;
    int columns_;
    Buffer buffers_[2];
    int active_ = 0;
    Rendition penNow_;
    int lastRow_ = -1, lastColumn_ = -1, lastWidth_ = 1;   // of the last character printed
    bool cursorVisible_ = true;
    bool cursorBlink_ = true;
    int cursorShape_ = 0;     // libvterm's 1 block, 2 underline, 3 bar; 0 unset
    bool altScreen_ = false;
    int mouse_ = 0;
    OuterTerminal outer_ = OuterTerminal::generic;
};

}  // namespace terminal
