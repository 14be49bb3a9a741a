// Byte copies between video memory and the SaveBuffer.
#include "face/screen_copy.h"

#include "face/text_screen.h"

namespace {

// Video memory and the SaveBuffer both hold `end` = screenBytes() bytes;
// nothing beyond is touched, whatever offset a caller computes.
uint8_t readByte(ByteAddress at, uint32_t index, uint32_t end) {
    const uint32_t offset = at.offset + index;
    if (offset >= end) return 0;
    return at.buffer != nullptr ? at.buffer[offset] : platform::videoRead(videoBase, offset);
}

void writeByte(ByteAddress at, uint32_t index, uint8_t value, uint32_t end) {
    const uint32_t offset = at.offset + index;
    if (offset >= end) return;
    if (at.buffer != nullptr)
        at.buffer[offset] = value;
    else
        platform::videoWrite(videoBase, offset, value);
}

void copyByte(ByteAddress source, ByteAddress destination, int32_t index, uint32_t end) {
    writeByte(destination, uint32_t(index), readByte(source, uint32_t(index), end), end);
}

}  // namespace

void copyForward(ByteAddress source, ByteAddress destination, int16_t count) {
    const uint32_t end = screenBytes();
    for (int32_t i = 0; i < count; ++i) copyByte(source, destination, i, end);
}

void copyBackward(ByteAddress source, ByteAddress destination, int16_t count) {
    const uint32_t end = screenBytes();
    for (int32_t i = int32_t(count) - 1; i >= 0; --i) copyByte(source, destination, i, end);
}

void copySpan(uint32_t offset, uint8_t* buffer, int16_t count, uint8_t direction) {
    if (direction == saveToBuffer)
        copyForward(screenAt(offset), bufferAt(buffer, offset), count);
    else
        copyForward(bufferAt(buffer, offset), screenAt(offset), count);
}

void transferRect(uint8_t col1, uint8_t row1, uint8_t col2, uint8_t row2, uint8_t* buffer,
                  uint8_t direction) {
    if (col2 <= col1 || row2 <= row1) return;
    const int16_t count = int16_t((col2 - col1) * 2);
    for (uint8_t row = row1; row < row2; ++row)
        copySpan(row * rowStride() + col1 * 2u, buffer, count, direction);
}
