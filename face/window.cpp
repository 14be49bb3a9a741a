// The window's place, its moves and the background saved under it.
#include "face/window.h"

#include "engine/calc_state.h"
#include "face/face.h"
#include "face/screen_copy.h"
#include "face/text_screen.h"

namespace {

uint8_t maxStart(uint8_t screenCells, uint8_t windowCells) {
    return screenCells > windowCells ? uint8_t(screenCells - windowCells) : 0;
}

void transferWindow(uint8_t direction) {
    transferRect(calc.windowCol, calc.windowRow, uint8_t(calc.windowCol + windowWidth),
                 uint8_t(calc.windowRow + windowHeight), saveBuffer, direction);
}

void clampToScreen() {
    if (calc.windowCol > windowMaxCol()) calc.windowCol = windowMaxCol();
    if (calc.windowRow > windowMaxRow()) calc.windowRow = windowMaxRow();
}

// One line of the window (a column for an up or down move, a row for a left
// or right one) moves one cell onto the cell at `at` just ahead of it; the
// line's cells lie `step` bytes apart from there on, `length` of them. That
// cell's background is held, each cell takes the one behind it, front to
// back, the cell the line leaves gets its background back from its slot,
// and the held background takes that slot: the cell ahead and the cell
// left behind lie a window's length apart, so they share their slot.
void moveLine(uint32_t at, int32_t step, uint8_t length, uint16_t slot) {
    for (uint8_t byte = 0; byte < 2; ++byte, ++at, ++slot) {
        uint32_t cell = at;
        const uint8_t held = platform::videoRead(videoBase, cell);
        for (uint8_t k = 0; k < length; ++k, cell += uint32_t(step))
            platform::videoWrite(videoBase, cell, platform::videoRead(videoBase, cell + uint32_t(step)));
        platform::videoWrite(videoBase, cell, saveBuffer[slot]);
        saveBuffer[slot] = held;
    }
}

}  // namespace

uint8_t windowMaxCol() { return maxStart(platform::screenColumns(), windowWidth); }
uint8_t windowMaxRow() { return maxStart(platform::screenRows(), windowHeight); }

void openWindow() {
    clampToScreen();
    hideCursor();
    setCursorPos(0, platform::screenRows());   // one row below the screen: parked
    transferWindow(saveToBuffer);
    drawFace();
}

void closeWindow() {
    transferWindow(restoreFromBuffer);
    restoreCursor();
}

void stepWindow() {
    if (calc.moving == 0) return;
    const uint8_t direction = calc.moveDirection;   // read once: the interrupt may change it
    const bool vertical = direction == moveUp || direction == moveDown;
    const bool back = direction == moveUp || direction == moveLeft;   // towards row or column 0
    if (!vertical && direction != moveLeft && direction != moveRight) return;
    // The coordinate that changes, its limit, and the strip just ahead.
    uint8_t& place = vertical ? calc.windowRow : calc.windowCol;
    if (place == (back ? 0 : vertical ? windowMaxRow() : windowMaxCol())) return;
    const uint8_t ahead = back ? uint8_t(place - 1) : uint8_t(place + (vertical ? windowHeight : windowWidth));
    const int32_t stride = int32_t(vertical ? rowStride() : 2);
    for (uint8_t line = 0; line < (vertical ? windowWidth : windowHeight); ++line) {
        const uint8_t col = vertical ? uint8_t(calc.windowCol + line) : ahead;
        const uint8_t row = vertical ? ahead : uint8_t(calc.windowRow + line);
        moveLine(row * rowStride() + col * 2u, back ? stride : -stride,
                 vertical ? windowHeight : windowWidth, saveSlot(col, row));
    }
    place = back ? uint8_t(place - 1) : uint8_t(place + 1);
}

void placeWindow(uint8_t column, uint8_t row) {
    transferWindow(restoreFromBuffer);
    calc.windowCol = column;
    calc.windowRow = row;
    clampToScreen();
    transferWindow(saveToBuffer);
    drawFace();
}
