// Byte copies between video memory and the SaveBuffer, by offset.
#pragma once

#include <cstdint>

// One side of a copy: video memory at videoBase, or a buffer laid out like
// the TextScreen. Both are addressed by the same TextScreen offset.
struct ByteAddress {
    uint8_t* buffer;   // nullptr: video memory
    uint32_t offset;
};

inline ByteAddress screenAt(uint32_t offset) { return {nullptr, offset}; }
inline ByteAddress bufferAt(uint8_t* buffer, uint32_t offset) { return {buffer, offset}; }

// count bytes, first to last (overlap-safe when destination < source).
// A count of 0 or less copies nothing. Bytes whose offset lies past the
// screen are neither read nor written.
void copyForward(ByteAddress source, ByteAddress destination, int16_t count);
// count bytes, last to first (overlap-safe when destination > source).
void copyBackward(ByteAddress source, ByteAddress destination, int16_t count);

constexpr uint8_t saveToBuffer = 0;        // direction: screen to buffer
constexpr uint8_t restoreFromBuffer = 1;   // any other value: buffer to screen

// count bytes at the same offset: screen to buffer for direction 0, else
// buffer to screen; both ways first to last.
void copySpan(uint32_t offset, uint8_t* buffer, int16_t count, uint8_t direction);

// Saves or restores columns col1..col2-1 of rows row1..row2-1, row by row
// from row1. Nothing when col2 <= col1 or row2 <= row1.
void transferRect(uint8_t col1, uint8_t row1, uint8_t col2, uint8_t row2, uint8_t* buffer,
                  uint8_t direction);
