// The text screen: video memory choice, cell offsets, writing cells and the
// cursor.
#include <gtest/gtest.h>

#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "screen_view.h"

namespace {

// Checks where characters and attributes land in video memory, and what happens to the cursor.
// Each test begins on a reset machine with initVideo done, then sets a write place with gotoCell
// and writes from there. putCell and putString move writeOffset along, so the tests check that
// offset as well as the bytes on the screen.
class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory::reset();
        initVideo();
    }
};

TEST_F(TextScreenTest, VideoModePicksVideoMemory) {
    struct Case {
        uint8_t mode;
        uint16_t segment;
    };
    // Mode 7 alone selects the monochrome segment; the other modes here, graphics mode 0x13
    // included, get the colour one.
    const Case cases[] = {{7, 0xB000}, {2, 0xB800}, {3, 0xB800}, {0, 0xB800}, {0x13, 0xB800}};
    for (const Case& c : cases) {
        memory::setVideoMode(c.mode);
        initVideo();
        EXPECT_EQ(videoBase, c.segment) << "mode " << int(c.mode);
        EXPECT_EQ(saveBuffer, platform::saveBufferArea());
    }
}

TEST_F(TextScreenTest, ModeChangeBetweenPopUpsIsFollowed) {
    memory::setVideoMode(7);
    initVideo();
    gotoCell(0, 0);
    putString("A", attrNormal);
    memory::setVideoMode(3);
    initVideo();
    gotoCell(0, 0);
    putString("B", attrNormal);
    // The 'A' is still in monochrome memory after the switch, and the 'B' went to colour memory,
    // so the second initVideo chose the segment afresh.
    EXPECT_EQ(memory::screen(memory::monoSegment)[0], 'A');
    EXPECT_EQ(memory::screen(memory::colourSegment)[0], 'B');
}

TEST_F(TextScreenTest, GotoCellOffsets) {
    struct Case {
        uint8_t columns, rows, column, row;
        uint32_t offset;
    };
    // A row is 160 bytes on 80 columns and 264 on 132. Column 79, row 24 gives 24 * 160 + 158 =
    // 3998, the last cell of the smaller screen.
    const Case cases[] = {
        {80, 25, 0, 0, 0},      {80, 25, 2, 2, 324},        {80, 25, 79, 24, 3998},
        {80, 25, 59, 9, 1558},  {132, 43, 2, 2, 2 * 264 + 4}, {132, 43, 131, 42, 42 * 264 + 262},
    };
    for (const Case& c : cases) {
        // No initVideo follows this reset, so gotoCell has to use the column count in force when
        // it is called.
        memory::reset(c.columns, c.rows);
        gotoCell(c.column, c.row);
        EXPECT_EQ(writeOffset, c.offset) << int(c.column) << "," << int(c.row) << " on "
                                         << int(c.columns) << " columns";
    }
}

TEST_F(TextScreenTest, PutCellAtLastColumnContinuesOnNextRow) {
    gotoCell(79, 3);
    putCell('x', 0x1E);
    // Column 79 of row 3 is byte 638; two bytes on is 640, the start of row 4.
    EXPECT_EQ(writeOffset, 4u * 160u);
    putCell('y', 0x2F);
    EXPECT_EQ(charAt(79, 3), 'x');
    EXPECT_EQ(attrAt(79, 3), 0x1E);
    EXPECT_EQ(charAt(0, 4), 'y');
    EXPECT_EQ(attrAt(0, 4), 0x2F);
}

TEST_F(TextScreenTest, PutStringFillsCellsWithOneAttribute) {
    fillPattern(1);
    const std::vector<uint8_t> before = screenBytesNow();
    gotoCell(3, 13);
    putString("   0   ", attrFlash);
    // Seven characters from column 3 leave the offset at column 10, byte 2100.
    EXPECT_EQ(writeOffset, 13u * 160u + 10u * 2u);
    EXPECT_EQ(textAt(3, 13, 7), "   0   ");
    for (int column = 3; column <= 9; ++column) EXPECT_EQ(attrAt(column, 13), attrFlash);
    std::vector<uint8_t> after = screenBytesNow();
    // Puts the old bytes back over the 14 that were written, 2086 to 2099, so a difference that
    // remains lies outside the string.
    for (uint32_t i = 13 * 160 + 6; i < 13 * 160 + 20; ++i) after[i] = before[i];
    EXPECT_EQ(after, before) << "only columns 3 to 9 of row 13 may change";
}

TEST_F(TextScreenTest, EmptyStringWritesNothing) {
    fillPattern(2);
    const std::vector<uint8_t> before = screenBytesNow();
    gotoCell(10, 10);
    putString("", attrFlash);
    EXPECT_EQ(writeOffset, 10u * 160u + 20u);
    EXPECT_EQ(screenBytesNow(), before);
}

TEST_F(TextScreenTest, CodePage437BytesAreWrittenAsGiven) {
    gotoCell(0, 0);
    putString("\xC9\xCD\xBB\xE3\xFB", attrNormal);
    // The bytes went in unchanged, one to a cell; textAt does the decoding to UTF-8.
    EXPECT_EQ(textAt(0, 0, 5), "╔═╗π√");
}

TEST_F(TextScreenTest, NothingIsWrittenPastTheLastCell) {
    gotoCell(79, 24);
    putString("abc", attrNormal);
    EXPECT_EQ(charAt(79, 24), 'a');
    const uint8_t* screen = memory::screen(memory::colourSegment);
    // 'a' fills bytes 3998 and 3999. The 'b' and 'c' would have taken 4000 to 4003, which must
    // stay zero.
    for (uint32_t i = 4000; i < 4008; ++i) EXPECT_EQ(screen[i], 0) << "byte " << i;
}

TEST_F(TextScreenTest, CursorIsHiddenParkedAndGivenBack) {
    memory::setCursor({6, 7, 12, 40});
    hideCursor();
    platform::CursorInfo hidden = memory::cursor();
    // Bit 5 of the start line turns the cursor off on PC text hardware.
    EXPECT_EQ(hidden.startLine, 0x20);
    EXPECT_EQ(hidden.endLine, 0x00);
    setCursorPos(0, 25);
    EXPECT_EQ(memory::cursor().column, 0);
    EXPECT_EQ(memory::cursor().row, 25);
    // The cursor was moved after it was hidden, so the place given back must be the one from
    // before hideCursor, along with the shape.
    restoreCursor();
    const platform::CursorInfo back = memory::cursor();
    EXPECT_EQ(back.startLine, 6);
    EXPECT_EQ(back.endLine, 7);
    EXPECT_EQ(back.row, 12);
    EXPECT_EQ(back.column, 40);
}

}  // namespace
