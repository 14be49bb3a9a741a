// The face: the page pictures with their tall keys, and the key flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display_format.h"
#include "face/face.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "screen_view.h"

namespace {

using Picture = std::vector<std::string>;

// What the user sees, display field left blank (it is checked on its own).
const Picture page0 = {
    "╔═══════════════════╗", "║╔═════════════════╗║", "║║                 ║║",
    "║╚═════════════════╝║", "║ ╔═══╦═══╦═══╦═══╗ ║", "║ ║OFF║ / ║ * ║ - ║ ║",
    "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║ 7 ║ 8 ║ 9 ║   ║ ║", "║ ╠═══╬═══╬═══╣ + ║ ║",
    "║ ║ 4 ║ 5 ║ 6 ║   ║ ║", "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║ 1 ║ 2 ║ 3 ║ E ║ ║",
    "║ ╠═══╩═══╬═══╣ N ║ ║", "║ ║   0   ║ . ║ T ║ ║", "║ ╚═══════╩═══╩═══╝ ║",
    "╚═══════════════════╝",
};
const Picture page1DecRad = {
    "╔═══════════════════╗", "║╔═════════════════╗║", "║║                 ║║",
    "║╚═════════════════╝║", "║ ╔═══╦═══╦═══╦═══╗ ║", "║ ║OFF║CLX║X|Y║FIX║ ║",
    "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║EEX║CHS║ π ║ D ║ ║", "║ ╠═══╬═══╬═══╣ E ║ ║",
    "║ ║ D ║ E ║ F ║ C ║ ║", "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║ A ║ B ║ C ║ R ║ ║",
    "║ ╠═══╩═══╬═══╣ A ║ ║", "║ ║ ROLL  ║X^2║ D ║ ║", "║ ╚═══════╩═══╩═══╝ ║",
    "╚═══════════════════╝",
};
// Differs from page1DecRad only in the letters of the two tall keys. Both modes change together
// here, so this picture alone cannot tell which mode drives which key;
// TallKeysFollowEachModeOnItsOwn does that.
const Picture page1HexDeg = {
    "╔═══════════════════╗", "║╔═════════════════╗║", "║║                 ║║",
    "║╚═════════════════╝║", "║ ╔═══╦═══╦═══╦═══╗ ║", "║ ║OFF║CLX║X|Y║FIX║ ║",
    "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║EEX║CHS║ π ║ H ║ ║", "║ ╠═══╬═══╬═══╣ E ║ ║",
    "║ ║ D ║ E ║ F ║ X ║ ║", "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║ A ║ B ║ C ║ D ║ ║",
    "║ ╠═══╩═══╬═══╣ E ║ ║", "║ ║ ROLL  ║X^2║ G ║ ║", "║ ╚═══════╩═══╩═══╝ ║",
    "╚═══════════════════╝",
};
// The tall keys read LNX and LOG whatever the modes are, so one picture serves both mode settings.
const Picture page2 = {
    "╔═══════════════════╗", "║╔═════════════════╗║", "║║                 ║║",
    "║╚═════════════════╝║", "║ ╔═══╦═══╦═══╦═══╗ ║", "║ ║OFF║1/X║Y^X║e^X║ ║",
    "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║SIN║COS║TAN║ L ║ ║", "║ ╠═══╬═══╬═══╣ N ║ ║",
    "║ ║ASN║ACS║ATN║ X ║ ║", "║ ╠═══╬═══╬═══╬═══╣ ║", "║ ║STO║RCL║LST║ L ║ ║",
    "║ ╠═══╩═══╬═══╣ O ║ ║", "║ ║ 10^X  ║√X ║ G ║ ║", "║ ╚═══════╩═══╩═══╝ ║",
    "╚═══════════════════╝",
};

class FaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // initVideo comes after the platform reset. A test that resets again with another screen
        // size or video mode has to call it again before drawing.
        memory::reset();
        resetCalcState();
        initVideo();
    }
    // KeysWithoutALabelDoNotFlash leaves its hook installed and relies on this to remove it.
    void TearDown() override { memory::setPauseHook(nullptr); }
};

// The window at (column, row) as text, with the display field blanked.
Picture windowText(int column, int row) {
    Picture picture;
    for (int line = 0; line < 16; ++line) picture.push_back(textAt(column, row + line, 21));
    picture[2] = textAt(column, row + 2, 2) + std::string(17, ' ') + textAt(column + 19, row + 2, 2);
    return picture;
}

std::string displayText() {
    // The return value copies the characters into a string while the temporary result still
    // exists.
    return formatDisplay(calc.x, calc.hexMode, calc.fixDigits).text;
}

void expectAllAttributes(int column, int row, uint8_t attribute) {
    // A failing ASSERT leaves only this helper, so one wrong attribute gives one message instead
    // of up to 336, and the calling test goes on.
    for (int r = row; r < row + 16; ++r)
        for (int c = column; c < column + 21; ++c)
            ASSERT_EQ(attrAt(c, r), attribute) << "cell " << c << "," << r;
}

TEST_F(FaceTest, EachPageAndModeShowsItsPicture) {
    struct Case {
        Page page;
        uint8_t hexMode, angleMode;
        const Picture* picture;
    };
    const Case cases[] = {
        {0, 0, 0, &page0},       {0, 1, 1, &page0},       {1, 0, 0, &page1DecRad},
        {1, 1, 1, &page1HexDeg}, {2, 0, 0, &page2},       {2, 1, 1, &page2},
    };
    // The screen is not cleared between cases, so each picture also has to cover what the previous
    // case drew at the same place.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.page) << " hex " << int(c.hexMode)
                                        << " angle " << int(c.angleMode));
        calc.page = c.page;
        calc.hexMode = c.hexMode;
        calc.angleMode = c.angleMode;
        calc.windowCol = 20;
        calc.windowRow = 4;
        drawFace();
        EXPECT_EQ(windowText(20, 4), *c.picture);
        // The display field starts two cells right of and two below the window's corner: 20 + 2
        // and 4 + 2.
        EXPECT_EQ(textAt(22, 6, 17), displayText());
        expectAllAttributes(20, 4, attrNormal);
    }
}

TEST_F(FaceTest, TallKeysFollowEachModeOnItsOwn) {
    calc.page = 1;
    calc.windowCol = 0;
    calc.windowRow = 0;
    struct Case {
        uint8_t hexMode, angleMode;
        const char* plus;
        const char* enter;
    };
    // These are the mixed modes that the two page 1 pictures leave out.
    const Case cases[] = {{1, 0, "HEX", "RAD"}, {0, 1, "DEC", "DEG"}};
    for (const Case& c : cases) {
        calc.hexMode = c.hexMode;
        calc.angleMode = c.angleMode;
        drawFace();
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(textAt(15, 7 + line, 3), std::string(" ") + c.plus[line] + " ");
            EXPECT_EQ(textAt(15, 11 + line, 3), std::string(" ") + c.enter[line] + " ");
        }
    }
}

TEST_F(FaceTest, DrawsOnlyInsideTheWindowEvenAtTheLastCell) {
    fillPattern(3);
    const std::vector<uint8_t> background = screenBytesNow();
    // The window ends exactly at the screen's edges: 59 + 21 = 80 columns and 9 + 16 = 25 rows.
    calc.windowCol = 59;
    calc.windowRow = 9;
    drawFace();
    EXPECT_EQ(windowText(59, 9), page0);
    // The window cells in the expected image come from the screen itself, so this comparison is
    // about the bytes outside the window; the line before checks the inside.
    EXPECT_EQ(screenBytesNow(), withWindow(background, windowCells(59, 9), 59, 9));
}

TEST_F(FaceTest, DrawsOnALargerScreenAndInMonochromeMemory) {
    memory::reset(132, 43);
    memory::setVideoMode(7);
    // SetUp prepared the video for the default screen, so it is done again for the new size and
    // mode. The window then fills the bottom right corner: 132 - 21 = 111 and 43 - 16 = 27.
    initVideo();
    calc.windowCol = 111;
    calc.windowRow = 27;
    calc.page = 2;
    drawFace();
    EXPECT_EQ(windowText(111, 27), page2);
    const uint8_t* colour = memory::screen(memory::colourSegment);
    // Monochrome text has its own memory, so a single nonzero byte here means something was drawn
    // into the colour memory.
    for (uint32_t i = 0; i < memory::screenBytes(); ++i) ASSERT_EQ(colour[i], 0) << "byte " << i;
}

// What a flash shows at its pause, and how it ends.
struct FlashSeen {
    int pauses = 0;
    uint16_t ms = 0;
    // Copied during the pause, because flashLabel has put the normal attributes back by the time
    // it returns.
    std::vector<uint8_t> screen;
};
// Shared with the hook, which is a plain function and cannot capture locals. A test that counts
// pauses must reset it first.
FlashSeen seen;

void lookAtFlash(uint16_t ms) {
    ++seen.pauses;
    seen.ms = ms;
    seen.screen = screenBytesNow();
}

// Each cell is a character byte followed by its attribute byte, 80 cells to a row: column 33, row
// 19 gives (1520 + 33) * 2 + 1 = 3107.
uint8_t seenAttr(int column, int row) { return seen.screen[(row * 80 + column) * 2 + 1]; }

TEST_F(FaceTest, FlashInvertsExactlyTheKeyLabel) {
    struct Case {
        Page page;
        uint8_t hexMode, angleMode;
        KeyIndex key;
        int column, row, width, height;
        std::vector<std::string> text;
    };
    // Columns and rows count from the window's corner, not the screen's.
    const Case cases[] = {
        {0, 0, 0, 6, 3, 13, 7, 1, {"   0   "}},
        {0, 0, 0, 4, 15, 5, 3, 1, {" - "}},
        {0, 0, 0, 5, 15, 7, 3, 3, {"   ", " + ", "   "}},
        {0, 0, 0, 16, 15, 11, 3, 3, {" E ", " N ", " T "}},
        {1, 1, 0, 5, 15, 7, 3, 3, {" H ", " E ", " X "}},
        {1, 0, 1, 16, 15, 11, 3, 3, {" D ", " E ", " G "}},
        {1, 0, 0, 15, 11, 7, 3, 1, {" π "}},
        {2, 0, 0, 17, 11, 13, 3, 1, {"√X "}},
        {2, 0, 0, 2, 7, 5, 3, 1, {"1/X"}},
    };
    // An offset in both directions makes a flash that ignores the window's position fail.
    const int left = 30, top = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.page) << " key " << c.key);
        calc.page = c.page;
        calc.hexMode = c.hexMode;
        calc.angleMode = c.angleMode;
        calc.windowCol = left;
        calc.windowRow = top;
        drawFace();
        const std::vector<uint8_t> drawn = screenBytesNow();
        const uint64_t start = memory::clockMs();
        seen = FlashSeen{};
        memory::setPauseHook(lookAtFlash);
        flashLabel(c.key);
        memory::setPauseHook(nullptr);

        // This must stop the test on failure: without a pause seen.screen is empty, and seenAttr
        // below would read past its end.
        ASSERT_EQ(seen.pauses, 1);
        EXPECT_EQ(seen.ms, 250);
        EXPECT_EQ(memory::clockMs() - start, 250u);
        for (int r = 0; r < 16; ++r)
            for (int col = 0; col < 21; ++col) {
                // The ranges are half open: key 6 covers columns 3 to 9 of row 13 and nothing
                // else.
                const bool inKey = col >= c.column && col < c.column + c.width && r >= c.row &&
                                   r < c.row + c.height;
                ASSERT_EQ(seenAttr(left + col, top + r), inKey ? attrFlash : attrNormal)
                    << "cell " << col << "," << r;
            }
        for (int line = 0; line < c.height; ++line)
            EXPECT_EQ(textAt(left + c.column, top + c.row + line, c.width), c.text[line]);
        EXPECT_EQ(screenBytesNow(), drawn) << "the flash must end with the screen as drawn";
    }
}

TEST_F(FaceTest, EveryFlashedLabelFillsItsKeyAndKeepsItsText) {
    calc.windowCol = 0;
    calc.windowRow = 0;
    for (Page page = 0; page < 3; ++page)
        for (KeyIndex key = 2; key <= 17; ++key) {
            SCOPED_TRACE(testing::Message() << "page " << int(page) << " key " << key);
            calc.page = page;
            drawFace();
            const std::vector<uint8_t> drawn = screenBytesNow();
            memory::setPauseHook(lookAtFlash);
            flashLabel(key);
            memory::setPauseHook(nullptr);
            // Each inverted run shows the text already there and sits between
            // the key's side walls.
            int inverted = 0;
            for (int row = 0; row < 16; ++row)
                for (int col = 0; col < 21; ++col) {
                    // With the window at 0,0 its cells are screen cells. From this character byte,
                    // at + 1 is the cell's own attribute, at - 1 the left neighbour's and at + 3
                    // the right neighbour's, which is how the ends of an inverted run are found.
                    const uint32_t at = (row * 80 + col) * 2;
                    if (seen.screen[at + 1] != attrFlash) continue;
                    ++inverted;
                    EXPECT_EQ(seen.screen[at], drawn[at]) << "cell " << col << "," << row;
                    if (seen.screen[at - 1] != attrFlash) {
                        const uint8_t wall = charAt(col - 1, row);   // ║, or ╣ beside a tall key
                        EXPECT_TRUE(wall == 0xBA || wall == 0xB9) << "left of " << col << "," << row;
                    }
                    if (seen.screen[at + 3] != attrFlash) {
                        EXPECT_EQ(charAt(col + 1, row), 0xBA) << "right of " << col << "," << row;
                    }
                }
            // Key 6 is one line of 7 cells, keys 5 and 16 are 3 lines of 3 cells, and the others
            // are one line of 3.
            EXPECT_EQ(inverted, key == 6 ? 7 : key == 5 || key == 16 ? 9 : 3);
        }
}

TEST_F(FaceTest, KeysWithoutALabelDoNotFlash) {
    drawFace();
    const std::vector<uint8_t> drawn = screenBytesNow();
    seen = FlashSeen{};
    memory::setPauseHook(lookAtFlash);
    // Labels belong to keys 2 to 17, so these lie just outside that range and far from it on both
    // sides.
    for (KeyIndex key : {KeyIndex(-1), KeyIndex(0), KeyIndex(1), KeyIndex(18), KeyIndex(300)})
        flashLabel(key);
    EXPECT_EQ(seen.pauses, 0);
    // The clock still stands at 0 from SetUp's reset, so even a pause that the hook missed would
    // show here.
    EXPECT_EQ(memory::clockMs(), 0u);
    EXPECT_EQ(screenBytesNow(), drawn);
}

TEST_F(FaceTest, UnknownPageOrModeValuesStillDrawAPicture) {
    calc.page = 7;
    calc.hexMode = 2;
    calc.angleMode = 255;
    drawFace();
    // A page outside 0 to 2 draws as page 0. The window position was not set here, so it is the
    // 59,0 left by resetCalcState.
    EXPECT_EQ(windowText(59, 0), page0);
    calc.page = 1;
    drawFace();
    // The modes are still 2 and 255: a nonzero value other than 1 selects HEX and DEG just as 1
    // does.
    EXPECT_EQ(windowText(59, 0), page1HexDeg);
}

}  // namespace
