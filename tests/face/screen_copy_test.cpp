// Byte copies inside video memory and between it and the SaveBuffer.
#include <gtest/gtest.h>

#include <vector>

#include "face/screen_copy.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "screen_view.h"

namespace {

class ScreenCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory::reset();
        initVideo();
        screen = memory::screen(memory::colourSegment);
        for (int i = 0; i < 10; ++i) screen[i] = uint8_t(i);
    }
    std::vector<uint8_t> firstTen() const { return std::vector<uint8_t>(screen, screen + 10); }
    uint8_t* screen = nullptr;
};

TEST_F(ScreenCopyTest, CopiesRunInTheirOwnByteOrder) {
    using Copy = void (*)(ByteAddress, ByteAddress, int16_t);
    struct Case {
        const char* name;
        Copy copy;
        uint32_t from, to;
        int16_t count;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        // Towards lower addresses first to last is a clean shift...
        {"forward down", copyForward, 2, 0, 8, {2, 3, 4, 5, 6, 7, 8, 9, 8, 9}},
        // ...towards higher ones it repeats the first bytes,
        {"forward up", copyForward, 0, 2, 8, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        // which is why a move to the right copies from the end.
        {"backward up", copyBackward, 0, 2, 8, {0, 1, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"backward down", copyBackward, 2, 0, 8, {8, 9, 8, 9, 8, 9, 8, 9, 8, 9}},
        {"forward none", copyForward, 0, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"forward negative", copyForward, 0, 2, -5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"backward negative", copyBackward, 0, 2, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) screen[i] = uint8_t(i);
        c.copy(screenAt(c.from), screenAt(c.to), c.count);
        EXPECT_EQ(firstTen(), c.expected) << c.name;
    }
}

TEST_F(ScreenCopyTest, CopySpanSavesOnZeroAndRestoresOnAnythingElse) {
    uint8_t* buffer = saveBuffer;
    copySpan(2, buffer, 4, 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), (std::vector<uint8_t>{0, 0, 2, 3, 4, 5, 0, 0}));
    for (uint8_t direction : {1, 2, 255}) {
        const uint8_t value = uint8_t(60 + direction);
        buffer[6] = value;
        copySpan(6, buffer, 1, direction);
        EXPECT_EQ(screen[6], value) << "direction " << int(direction);
    }
}

TEST_F(ScreenCopyTest, TransferRectCoversExactlyItsCellsAtTheirOwnOffsets) {
    for (const auto& size : {std::pair<uint8_t, uint8_t>{80, 25}, {132, 43}}) {
        memory::reset(size.first, size.second);
        initVideo();
        fillPattern(5);
        const std::vector<uint8_t> shown = screenBytesNow();
        transferRect(10, 3, 14, 6, saveBuffer, 0);
        const uint32_t stride = size.first * 2u;
        for (uint32_t i = 0; i < memory::screenBytes(); ++i) {
            const uint32_t row = i / stride, column = i % stride / 2;
            const bool inside = column >= 10 && column < 14 && row >= 3 && row < 6;
            ASSERT_EQ(saveBuffer[i], inside ? shown[i] : 0) << "byte " << i;
        }
        // Restoring brings those cells back after the screen changed.
        fillPattern(6);
        std::vector<uint8_t> expected = screenBytesNow();
        for (uint32_t row = 3; row < 6; ++row)
            for (uint32_t b = 20; b < 28; ++b) expected[row * stride + b] = shown[row * stride + b];
        transferRect(10, 3, 14, 6, saveBuffer, 1);
        EXPECT_EQ(screenBytesNow(), expected);
    }
}

TEST_F(ScreenCopyTest, EmptyRectanglesCopyNothing) {
    fillPattern(7);
    const uint8_t corners[][4] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 5, 5, 9}, {5, 9, 9, 5}};
    for (const auto& r : corners) transferRect(r[0], r[1], r[2], r[3], saveBuffer, 0);
    for (uint32_t i = 0; i < 4000; ++i) ASSERT_EQ(saveBuffer[i], 0) << "byte " << i;
    const std::vector<uint8_t> shown = screenBytesNow();
    for (const auto& r : corners) transferRect(r[0], r[1], r[2], r[3], saveBuffer, 1);
    EXPECT_EQ(screenBytesNow(), shown);
}

TEST_F(ScreenCopyTest, NothingPastTheScreenIsTouched) {
    copyForward(screenAt(3990), screenAt(3996), 20);
    screen[4010] = 0x55;   // only the platform keeps bytes here; none is read
    copyForward(screenAt(3998), bufferAt(saveBuffer, 3998), 20);
    screen[4010] = 0;
    for (uint32_t i = 4000; i < 4030; ++i) {
        ASSERT_EQ(screen[i], 0) << "screen byte " << i;
        ASSERT_EQ(saveBuffer[i], 0) << "buffer byte " << i;
    }
}

}  // namespace
