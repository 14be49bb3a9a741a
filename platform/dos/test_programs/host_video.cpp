// The corpus runner's host twin: a text screen and cursor kept in memory in
// place of the PC's (the DOS runner uses pc_video.cpp).
#include "face/screen_copy.h"
#include "shell/platform.h"

namespace {

uint8_t colour[80 * 25 * 2];
uint8_t mono[80 * 25 * 2];
uint8_t saveBuffer[saveBufferBytes];
platform::CursorInfo cursor{6, 7, 0, 0};

uint8_t* screenOf(uint16_t segment) { return segment == 0xB000 ? mono : colour; }

}  // namespace

namespace platform {

uint8_t videoMode() { return 3; }
uint8_t screenColumns() { return 80; }
uint8_t screenRows() { return 25; }

uint8_t videoRead(uint16_t segment, uint32_t offset) {
    return offset < sizeof colour ? screenOf(segment)[offset] : 0;
}

void videoWrite(uint16_t segment, uint32_t offset, uint8_t value) {
    if (offset < sizeof colour) screenOf(segment)[offset] = value;
}

uint8_t* saveBufferArea() { return saveBuffer; }
CursorInfo readCursor() { return cursor; }

void setCursorShape(uint8_t startLine, uint8_t endLine) {
    cursor.startLine = startLine;
    cursor.endLine = endLine;
}

void setCursorPosition(uint8_t column, uint8_t row) {
    cursor.column = column;
    cursor.row = row;
}

}  // namespace platform
