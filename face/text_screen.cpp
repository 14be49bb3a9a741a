// The text screen: video memory, the write position and the hardware cursor.
#include "face/text_screen.h"

uint16_t videoBase = 0xB800;
uint32_t writeOffset = 0;
uint8_t* saveBuffer = nullptr;
platform::CursorInfo savedCursor = {0, 0, 0, 0};

namespace {
constexpr uint8_t monochromeMode = 7;
constexpr uint16_t monochromeSegment = 0xB000;
constexpr uint16_t colourSegment = 0xB800;
constexpr uint8_t cursorOff = 0x20;   // bit 5 of the start line hides it
}  // namespace

void initVideo() {
    videoBase = platform::videoMode() == monochromeMode ? monochromeSegment : colourSegment;
    saveBuffer = platform::saveBufferArea();
}

void hideCursor() {
    savedCursor = platform::readCursor();
    platform::setCursorShape(cursorOff, 0);
}

void setCursorPos(uint8_t column, uint8_t row) { platform::setCursorPosition(column, row); }

void restoreCursor() {
    platform::setCursorShape(savedCursor.startLine, savedCursor.endLine);
    platform::setCursorPosition(savedCursor.column, savedCursor.row);
}

uint32_t rowStride() { return uint32_t(platform::screenColumns()) * 2; }

uint32_t screenBytes() { return rowStride() * platform::screenRows(); }

void gotoCell(uint8_t column, uint8_t row) {
    writeOffset = row * rowStride() + column * 2u;
}

void putCell(uint8_t character, uint8_t attribute) {
    // The platform takes only offsets on the screen; a stray cell is dropped.
    if (writeOffset + 1 < screenBytes()) {
        platform::videoWrite(videoBase, writeOffset, character);
        platform::videoWrite(videoBase, writeOffset + 1, attribute);
    }
    writeOffset += 2;
}

void putString(const char* text, uint8_t attribute) {
    for (; *text != '\0'; ++text) putCell(uint8_t(*text), attribute);
}
