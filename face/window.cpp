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

// A strip of the window's width at `row`, or of its height at `col`.
void transferRow(uint8_t row, uint8_t direction) {
    transferRect(calc.windowCol, row, uint8_t(calc.windowCol + windowWidth), uint8_t(row + 1),
                 saveBuffer, direction);
}
void transferColumn(uint8_t col, uint8_t direction) {
    transferRect(col, calc.windowRow, uint8_t(col + 1), uint8_t(calc.windowRow + windowHeight),
                 saveBuffer, direction);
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
        transferRow(uint8_t(row - 1), saveToBuffer);
        shiftWindow(shiftUp);
        transferRow(uint8_t(row + windowHeight - 1), restoreFromBuffer);
        calc.windowRow = uint8_t(row - 1);
        break;
    case moveDown:
        if (row >= windowMaxRow()) return;
        transferRow(uint8_t(row + windowHeight), saveToBuffer);
        shiftWindow(shiftDown);
        transferRow(row, restoreFromBuffer);
        calc.windowRow = uint8_t(row + 1);
        break;
    case moveLeft:
        if (col == 0) return;
        transferColumn(uint8_t(col - 1), saveToBuffer);
        shiftWindow(shiftLeft);
        transferColumn(uint8_t(col + windowWidth - 1), restoreFromBuffer);
        calc.windowCol = uint8_t(col - 1);
        break;
    case moveRight:
        if (col >= windowMaxCol()) return;
        transferColumn(uint8_t(col + windowWidth), saveToBuffer);
        shiftWindow(shiftRight);
        transferColumn(col, restoreFromBuffer);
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
