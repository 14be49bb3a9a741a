// Byte copies inside video memory and between it and the SaveBuffer.
#include <gtest/gtest.h>

#include <vector>

#include "face/screen_copy.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "screen_view.h"

namespace {

// Compares byte copies with bytes written out by hand or built by a plain loop. SetUp resets the
// in-memory machine before initVideo, then numbers the first ten screen bytes 0 to 9, so a copied
// byte tells where it came from. The rectangle tests replace that start with a seeded pattern,
// save it with direction 0 and bring it back with direction 1. Buffers are expected to be zero
// after a reset, which is how a stray write shows.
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

TEST_F(ScreenCopyTest, CopiesRunFirstToLast) {
    struct Case {
        const char* name;
        uint32_t from, to;
        int16_t count;
        std::vector<uint8_t> expected;
    };
    // In the second case byte 2 takes byte 0 and byte 3 takes byte 1. Byte 4 then reads byte 2,
    // which already holds 0, so the pair 0, 1 runs on to the end. A copy that coped with overlap
    // would give 0 to 7 there instead.
    const Case cases[] = {
        {"down", 2, 0, 8, {2, 3, 4, 5, 6, 7, 8, 9, 8, 9}},
        {"up: the first bytes repeat", 0, 2, 8, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {"none", 0, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"negative", 0, 2, -5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        // Each case needs the numbers back, because the copy before it changed them.
        for (int i = 0; i < 10; ++i) screen[i] = uint8_t(i);
        copyForward(screenAt(c.from), screenAt(c.to), c.count);
        EXPECT_EQ(firstTen(), c.expected) << c.name;
    }
}

TEST_F(ScreenCopyTest, CopySpanSavesOnZeroAndRestoresOnAnythingElse) {
    uint8_t* buffer = saveBuffer;
    // Screen bytes 2 to 5 go to buffer bytes 1 to 4, so byte 0 and bytes 5 to 7 keep their zeros.
    copySpan(2, buffer, 1, 4, 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), (std::vector<uint8_t>{0, 2, 3, 4, 5, 0, 0, 0}));
    for (uint8_t direction : {1, 2, 255}) {
        // The values are 61, 62 and, since 60 + 255 wraps at 256, 59. As they differ, a direction
        // that restored nothing would leave the value of the pass before.
        const uint8_t value = uint8_t(60 + direction);
        buffer[9] = value;
        copySpan(6, buffer, 9, 1, direction);
        EXPECT_EQ(screen[6], value) << "direction " << int(direction);
    }
}

TEST_F(ScreenCopyTest, SlotsRepeatEveryWindowSoAnyWindowPlaceFillsTheBufferOnce) {
    EXPECT_EQ(saveBufferBytes, 21 * 16 * 2);
    EXPECT_EQ(saveSlot(0, 0), 0);
    EXPECT_EQ(saveSlot(20, 0), 40);
    EXPECT_EQ(saveSlot(21, 16), 0);
    // Column 79 is 16 past a multiple of 21 and row 24 is 8 past 16, so the slot is cell 8 * 21 +
    // 16 = 184, byte 368.
    EXPECT_EQ(saveSlot(79, 24), (8 * 21 + 16) * 2);
    for (const auto& place : {std::pair<int, int>{0, 0}, {59, 9}, {30, 5}, {111, 27}}) {
        // One counter for each two-byte cell, 336 in all. Halving the slot's byte offset gives the
        // counter's index.
        std::vector<int> uses(saveBufferBytes / 2);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 21; ++c) ++uses[saveSlot(uint8_t(place.first + c), uint8_t(place.second + r)) / 2];
        // All ones means that no two cells of the window share a slot and no slot is left over.
        EXPECT_EQ(uses, std::vector<int>(saveBufferBytes / 2, 1)) << place.first << "," << place.second;
    }
}

TEST_F(ScreenCopyTest, TransferRectKeepsExactlyItsCellsInTheirSlots) {
    struct Case {
        uint8_t columns, rows, col1, row1, col2, row2;
    };
    // The second corner is exclusive. Columns 18 to 24 of the second case use slot columns 18, 19,
    // 20, 0, 1, 2, 3, and rows 14 to 18 use slot rows 14, 15, 0, 1, 2.
    const Case cases[] = {
        {80, 25, 10, 3, 14, 6},      // inside one buffer row
        {80, 25, 18, 14, 25, 19},    // across the end of a buffer row and of the buffer
        {80, 25, 59, 9, 80, 25},     // a whole window in the bottom-right corner
        {132, 43, 111, 27, 132, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.columns) << "x" << int(c.rows) << " rect " << int(c.col1)
                                        << "," << int(c.row1) << " to " << int(c.col2) << "," << int(c.row2));
        memory::reset(c.columns, c.rows);
        initVideo();
        fillPattern(5);
        const std::vector<uint8_t> shown = screenBytesNow();
        transferRect(c.col1, c.row1, c.col2, c.row2, saveBuffer, 0);
        const uint32_t stride = c.columns * 2u;
        // Starts at zero, so the comparison also fails if a slot outside the rectangle was
        // written.
        std::vector<uint8_t> expected(saveBufferBytes);
        for (uint8_t row = c.row1; row < c.row2; ++row)
            for (uint8_t col = c.col1; col < c.col2; ++col)
                for (int b = 0; b < 2; ++b) expected[saveSlot(col, row) + b] = shown[row * stride + col * 2u + b];
        ASSERT_EQ(std::vector<uint8_t>(saveBuffer, saveBuffer + saveBufferBytes), expected);
        // Restoring brings those cells back after the screen changed, and no other.
        fillPattern(6);
        std::vector<uint8_t> after = screenBytesNow();
        for (uint32_t row = c.row1; row < c.row2; ++row)
            for (uint32_t b = c.col1 * 2u; b < c.col2 * 2u; ++b) after[row * stride + b] = shown[row * stride + b];
        transferRect(c.col1, c.row1, c.col2, c.row2, saveBuffer, 1);
        EXPECT_EQ(screenBytesNow(), after);
    }
}

TEST_F(ScreenCopyTest, EmptyRectanglesCopyNothing) {
    fillPattern(7);
    // In order: no columns, no rows, columns reversed, rows reversed.
    const uint8_t corners[][4] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 5, 5, 9}, {5, 9, 9, 5}};
    for (const auto& r : corners) transferRect(r[0], r[1], r[2], r[3], saveBuffer, 0);
    for (uint32_t i = 0; i < saveBufferBytes; ++i) ASSERT_EQ(saveBuffer[i], 0) << "byte " << i;
    const std::vector<uint8_t> shown = screenBytesNow();
    for (const auto& r : corners) transferRect(r[0], r[1], r[2], r[3], saveBuffer, 1);
    EXPECT_EQ(screenBytesNow(), shown);
}

TEST_F(ScreenCopyTest, NothingPastTheScreenOrTheBufferIsTouched) {
    copyForward(screenAt(3990), screenAt(3996), 20);
    screen[4010] = 0x55;   // only the platform keeps bytes here; none is read
    uint8_t larger[saveBufferBytes + 32] = {};
    copyForward(screenAt(3998), bufferAt(larger, 3998), 20);
    // The marker goes before the loop below, which wants bytes 4000 to 4029 at zero.
    screen[4010] = 0;
    for (uint32_t i = 4000; i < 4030; ++i) ASSERT_EQ(screen[i], 0) << "screen byte " << i;
    for (uint32_t i = 0; i < sizeof larger; ++i) ASSERT_EQ(larger[i], 0) << "buffer byte " << i;
    // A buffer is as long as the SaveBuffer: past it nothing is written.
    copyForward(screenAt(0), bufferAt(larger, saveBufferBytes - 2), 20);
    // Two of the 20 bytes fit: 670 and 671 take screen bytes 0 and 1, so the last one must be 1.
    EXPECT_EQ(larger[saveBufferBytes - 1], screen[1]);
    for (uint32_t i = saveBufferBytes; i < sizeof larger; ++i) ASSERT_EQ(larger[i], 0) << "buffer byte " << i;
}

}  // namespace
