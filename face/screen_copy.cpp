// Byte copies between video memory and the SaveBuffer.
#include "face/screen_copy.h"

#include "face/text_screen.h"

namespace {

// Nothing beyond the screen or the SaveBuffer is touched, whatever offset a
// caller computes.
uint32_t endOf(ByteAddress at, uint32_t screenEnd) {
    return at.buffer != nullptr ? saveBufferBytes : screenEnd;
}

uint8_t readByte(ByteAddress at, uint32_t index, uint32_t screenEnd) {
    const uint32_t offset = at.offset + index;
    if (offset >= endOf(at, screenEnd)) return 0;
    return at.buffer != nullptr ? at.buffer[offset] : platform::videoRead(videoBase, offset);
}

void writeByte(ByteAddress at, uint32_t index, uint8_t value, uint32_t screenEnd) {
    const uint32_t offset = at.offset + index;
    if (offset >= endOf(at, screenEnd)) return;
    if (at.buffer != nullptr)
        at.buffer[offset] = value;
    else
        platform::videoWrite(videoBase, offset, value);
}

void copyByte(ByteAddress source, ByteAddress destination, int32_t index, uint32_t screenEnd) {
    writeByte(destination, uint32_t(index), readByte(source, uint32_t(index), screenEnd), screenEnd);
}

}  // namespace

void copyForward(ByteAddress source, ByteAddress destination, int16_t count) {
    const uint32_t end = screenBytes();
    for (int32_t i = 0; i < count; ++i) copyByte(source, destination, i, end);
}

void copySpan(uint32_t screenOffset, uint8_t* buffer, uint16_t bufferOffset, int16_t count,
              uint8_t direction) {
    if (direction == saveToBuffer)
        copyForward(screenAt(screenOffset), bufferAt(buffer, bufferOffset), count);
    else
        copyForward(bufferAt(buffer, bufferOffset), screenAt(screenOffset), count);
}

void transferRect(uint8_t col1, uint8_t row1, uint8_t col2, uint8_t row2, uint8_t* buffer,
                  uint8_t direction) {
    if (col2 <= col1 || row2 <= row1) return;
    // Cell by cell: a row's slots wrap round at the end of a buffer row.
    for (uint8_t row = row1; row < row2; ++row)
        for (uint8_t col = col1; col < col2; ++col)
            copySpan(row * rowStride() + col * 2u, buffer, saveSlot(col, row), 2, direction);
}
