// Small DOS and screen helpers shared by the 16-bit test programs.
#pragma once

#include <cstdint>

#include "platform/dos/pc_io.h"

namespace testdos {

constexpr uint16_t colourText = 0xB800;
constexpr uint16_t monoText = 0xB000;   // mode 7

inline void setVideoMode(uint8_t mode) {
    pc::Registers r;
    r.ax = mode;
    pc::interruptCall<0x10>(r);
}

inline void hideCursor() {
    pc::Registers r;
    r.ax = 0x0100;
    r.cx = 0x2000;
    pc::interruptCall<0x10>(r);
}

// One cell of text video memory in a screen `columns` wide.
inline void putCell(uint8_t columns, uint8_t column, uint8_t row, uint8_t character,
                    uint8_t attribute, uint16_t segment = colourText) {
    const uint32_t offset = (uint32_t(row) * columns + column) * 2;
    pc::farWrite8(segment, offset, character);
    pc::farWrite8(segment, offset + 1, attribute);
}

inline void putText(uint8_t columns, uint8_t column, uint8_t row, const char* text,
                    uint8_t attribute, uint16_t segment = colourText) {
    for (; *text != '\0'; ++text, ++column)
        putCell(columns, column, row, uint8_t(*text), attribute, segment);
}

// Four upper-case hexadecimal digits and a terminator.
inline void hex4(uint16_t value, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, value >>= 4) out[i] = digits[value & 15];
    out[4] = '\0';
}

// A key in the BIOS buffer, read from the BIOS data area (no DOS call).
inline bool keyWaiting() {
    return pc::farRead16(pc::biosDataSegment, pc::keyBufferHeadOffset) !=
           pc::farRead16(pc::biosDataSegment, pc::keyBufferTailOffset);
}

// INT 16h function 00h, after polling the BIOS buffer so that the wait
// never enters DOS.
inline uint16_t waitKey() {
    while (!keyWaiting()) {
    }
    pc::Registers r;
    r.ax = 0x0000;
    pc::interruptCall<0x16>(r);
    return r.ax;
}

// The command tail of the program segment prefix (offset 80h of a .COM's
// segment): true when `c` occurs in it.
inline bool commandTailHas(char c) {
    const uint16_t psp = pc::programSegment();
    const uint8_t length = pc::farRead8(psp, 0x80);
    for (uint8_t i = 0; i < length && i < 126; ++i)
        if (pc::farRead8(psp, 0x81u + i) == uint8_t(c)) return true;
    return false;
}

// DOS file handles through INT 21h; -1 on an error. Writing is the
// start-up's dosWrite.
int createFile(const char* name);
int openFile(const char* name);
int readFile(int handle, void* buffer, uint16_t length);
void closeFile(int handle);

}  // namespace testdos
