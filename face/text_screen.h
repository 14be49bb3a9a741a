// The text screen: video memory selection, the write position, the cursor.
#pragma once

#include <cstdint>

extern uint16_t videoBase;     // B800h, or B000h in mode 7
extern uint32_t writeOffset;   // byte offset of the next putCell

void initVideo();
void hideCursor();
void setCursorPos(uint8_t column, uint8_t row);
void restoreCursor();
void gotoCell(uint8_t column, uint8_t row);
void putCell(uint8_t character, uint8_t attribute);
void putString(const char* text, uint8_t attribute);

constexpr uint8_t attrNormal = 7;     // light grey on black
constexpr uint8_t attrFlash = 112;    // black on light grey
