// The text screen: video memory selection, the write position, the cursor.
#pragma once

#include <cstdint>

#include "shell/platform.h"

// Segment of text video memory: B800h, or B000h in mode 7. Set by initVideo.
extern uint16_t videoBase;
// Byte offset of the next putCell, in TextScreen layout.
extern uint32_t writeOffset;
// The SaveBuffer (the screen under the window), as recorded by initVideo.
extern uint8_t* saveBuffer;
// The cursor found by hideCursor, given back by restoreCursor.
extern platform::CursorInfo savedCursor;

// Picks video memory by the current video mode and records the SaveBuffer.
// Called on every pop-up, so a mode change between pop-ups is followed.
void initVideo();
// Stores the cursor of display page 0 in savedCursor, then switches it off.
void hideCursor();
// Cursor position on display page 0; row 25 parks it below the screen.
void setCursorPos(uint8_t column, uint8_t row);
// Puts back savedCursor: shape first, then position.
void restoreCursor();

// Bytes in one screen row: two per cell (160 on an 80-column screen).
uint32_t rowStride();
// Bytes of the whole screen; no offset at or past it is ever written.
uint32_t screenBytes();

// writeOffset := row * rowStride() + column * 2. No range check: a column
// past the last continues on the next row.
void gotoCell(uint8_t column, uint8_t row);
// Character then attribute at writeOffset, which moves on by one cell.
// A cell past the end of the screen is not written.
void putCell(uint8_t character, uint8_t attribute);
// putCell for every byte of a zero-terminated CP437 string, one attribute.
void putString(const char* text, uint8_t attribute);

constexpr uint8_t attrNormal = 7;     // light grey on black
constexpr uint8_t attrFlash = 112;    // black on light grey
