// Text video memory and the BIOS video service (INT 10h) on the PC.
#include "face/screen_copy.h"
#include "platform/dos/pc_io.h"
#include "shell/platform.h"

namespace {

uint8_t saveBuffer[saveBufferBytes];

// The EGA and later BIOSes keep the last row's number at 0040:0084; the
// older ones leave it 0, and their text screens have 25 rows.
constexpr uint16_t lastRowOffset = 0x84;
constexpr uint8_t standardRows = 25;

}  // namespace

namespace platform {

uint8_t videoMode() {
    pc::Registers r;
    r.ax = 0x0F00;
    pc::interruptCall<0x10>(r);
    return pc::low(r.ax);
}

uint8_t screenColumns() { return 80; }
uint8_t screenRows() {
    const uint8_t last = pc::farRead8(pc::biosDataSegment, lastRowOffset);
    return last >= standardRows - 1 && last < 255 ? uint8_t(last + 1) : standardRows;
}

uint8_t videoRead(uint16_t segment, uint32_t offset) {
    return pc::farRead8(segment, offset);
}

void videoWrite(uint16_t segment, uint32_t offset, uint8_t value) {
    pc::farWrite8(segment, offset, value);
}

uint8_t* saveBufferArea() { return saveBuffer; }

CursorInfo readCursor() {
    pc::Registers r;
    r.ax = 0x0300;
    r.bx = 0x0000;  // display page 0
    pc::interruptCall<0x10>(r);
    return CursorInfo{pc::high(r.cx), pc::low(r.cx), pc::high(r.dx), pc::low(r.dx)};
}

void setCursorShape(uint8_t startLine, uint8_t endLine) {
    pc::Registers r;
    r.ax = 0x0100;
    r.cx = pc::word(startLine, endLine);
    pc::interruptCall<0x10>(r);
}

void setCursorPosition(uint8_t column, uint8_t row) {
    pc::Registers r;
    r.ax = 0x0200;
    r.bx = 0x0000;  // display page 0
    r.dx = pc::word(row, column);
    pc::interruptCall<0x10>(r);
}

}  // namespace platform
