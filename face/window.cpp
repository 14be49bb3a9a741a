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

// A strip of cells along one edge of the window: a row of windowWidth
// cells, or a column of windowHeight.
struct Strip {
    uint8_t col, row;   // its first cell
    bool vertical;
    uint8_t length() const { return vertical ? windowHeight : windowWidth; }
    uint8_t colAt(uint8_t i) const { return vertical ? col : uint8_t(col + i); }
    uint8_t rowAt(uint8_t i) const { return vertical ? uint8_t(row + i) : row; }
};

// The strip's cells, in order, between the screen or the SaveBuffer and
// `held`, one line of cells.
void holdFromScreen(const Strip& s, uint8_t* held) {
    for (uint8_t i = 0; i < s.length(); ++i)
        copyForward(screenAt(s.rowAt(i) * rowStride() + s.colAt(i) * 2u), bufferAt(held, i * 2u), 2);
}
void keepInSlots(const Strip& s, uint8_t* held) {
    for (uint8_t i = 0; i < s.length(); ++i)
        copyForward(bufferAt(held, i * 2u), bufferAt(saveBuffer, saveSlot(s.colAt(i), s.rowAt(i))), 2);
}

// One cell's move. The strip the window is about to cover and the strip it
// leaves have the same slots, so the covered strip's background waits in
// `held` while the window shifts over it and the left strip gets its own
// background back from the slots; then it takes those slots.
void moveOneCell(const Strip& covered, uint8_t way, const Strip& left) {
    uint8_t held[windowWidth * 2];
    holdFromScreen(covered, held);
    shiftWindow(way);
    transferRect(left.col, left.row, uint8_t(left.col + (left.vertical ? 1 : windowWidth)),
                 uint8_t(left.row + (left.vertical ? windowHeight : 1)), saveBuffer, restoreFromBuffer);
    keepInSlots(covered, held);
}

constexpr int16_t rowBytes = windowWidth * 2;

}  // namespace

uint8_t windowMaxCol() { return maxStart(platform::screenColumns(), windowWidth); }
uint8_t windowMaxRow() { return maxStart(platform::screenRows(), windowHeight); }

void shiftWindow(uint8_t way) {
    // Each row moves before the row it lands on moves itself; a row moving
    // right is copied from its end.
    const uint32_t stride = rowStride();
    const uint32_t origin = calc.windowRow * stride + calc.windowCol * 2u;
    auto at = [&](int line, int32_t delta) {
        return screenAt(origin + uint32_t(line) * stride + uint32_t(delta));
    };
    const int32_t up = -int32_t(stride), down = int32_t(stride);
    switch (way) {
    case shiftUp:
        for (int line = 0; line < windowHeight; ++line)
            copyForward(at(line, 0), at(line, up), rowBytes);
        break;
    case shiftDown:
        for (int line = windowHeight - 1; line >= 0; --line)
            copyForward(at(line, 0), at(line, down), rowBytes);
        break;
    case shiftLeft:
        for (int line = 0; line < windowHeight; ++line)
            copyForward(at(line, 0), at(line, -2), rowBytes);
        break;
    case shiftRight:
        for (int line = 0; line < windowHeight; ++line)
            copyBackward(at(line, 0), at(line, 2), rowBytes);
        break;
    default:
        break;
    }
}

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
    const uint8_t col = calc.windowCol;
    const uint8_t row = calc.windowRow;
    switch (direction) {
    case moveUp:
        if (row == 0) return;
        moveOneCell({col, uint8_t(row - 1), false}, shiftUp, {col, uint8_t(row + windowHeight - 1), false});
        calc.windowRow = uint8_t(row - 1);
        break;
    case moveDown:
        if (row >= windowMaxRow()) return;
        moveOneCell({col, uint8_t(row + windowHeight), false}, shiftDown, {col, row, false});
        calc.windowRow = uint8_t(row + 1);
        break;
    case moveLeft:
        if (col == 0) return;
        moveOneCell({uint8_t(col - 1), row, true}, shiftLeft, {uint8_t(col + windowWidth - 1), row, true});
        calc.windowCol = uint8_t(col - 1);
        break;
    case moveRight:
        if (col >= windowMaxCol()) return;
        moveOneCell({uint8_t(col + windowWidth), row, true}, shiftRight, {col, row, true});
        calc.windowCol = uint8_t(col + 1);
        break;
    default:
        break;
    }
}

void placeWindow(uint8_t column, uint8_t row) {
    transferWindow(restoreFromBuffer);
    calc.windowCol = column;
    calc.windowRow = row;
    clampToScreen();
    transferWindow(saveToBuffer);
    drawFace();
}
