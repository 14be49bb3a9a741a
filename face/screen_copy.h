// Byte copies between video memory and the SaveBuffer.
#pragma once

#include <cstdint>

#include "face/face.h"

// The SaveBuffer holds exactly the cells one window covers, windowHeight
// rows of windowWidth cells. The screen cell at (column, row) is kept at
// row `row % windowHeight`, column `column % windowWidth` of it: wherever the
// window stands, each of its cells has a slot of its own, and a one-cell
// move hands the strip it leaves and the strip it covers the same slots.
constexpr uint16_t saveBufferBytes = windowWidth * windowHeight * 2;

// Byte offset in the SaveBuffer of the screen cell at (column, row).
inline uint16_t saveSlot(uint8_t column, uint8_t row) {
    return uint16_t((row % windowHeight * windowWidth + column % windowWidth) * 2);
}

// One side of a copy: video memory at videoBase (by TextScreen offset), or
// the SaveBuffer (by its own offset).
struct ByteAddress {
    uint8_t* buffer;   // nullptr: video memory
    uint32_t offset;
};

inline ByteAddress screenAt(uint32_t offset) { return {nullptr, offset}; }
inline ByteAddress bufferAt(uint8_t* buffer, uint32_t offset) { return {buffer, offset}; }

// count bytes, first to last. A count of 0 or less copies nothing. Bytes
// whose offset lies past the screen or past the SaveBuffer are neither read
// nor written.
void copyForward(ByteAddress source, ByteAddress destination, int16_t count);

constexpr uint8_t saveToBuffer = 0;        // direction: screen to buffer
constexpr uint8_t restoreFromBuffer = 1;   // any other value: buffer to screen

// count bytes between the screen at `screenOffset` and the buffer at
// `bufferOffset`: screen to buffer for direction 0, else buffer to screen;
// both ways first to last.
void copySpan(uint32_t screenOffset, uint8_t* buffer, uint16_t bufferOffset, int16_t count,
              uint8_t direction);

// Saves or restores columns col1..col2-1 of rows row1..row2-1, each cell
// in its saveSlot, row by row from row1. Nothing when col2 <= col1 or
// row2 <= row1. At most windowWidth columns and windowHeight rows, or
// cells would share a slot.
void transferRect(uint8_t col1, uint8_t row1, uint8_t col2, uint8_t row2, uint8_t* buffer,
                  uint8_t direction);
