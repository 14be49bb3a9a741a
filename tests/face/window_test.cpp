// The window: first place, one-cell steps, edge jumps, and the screen given
// back as it was found.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/calc_state.h"
#include "face/face.h"
#include "face/screen_copy.h"
#include "face/text_screen.h"
#include "face/window.h"
#include "platform/memory/memory_platform.h"
#include "screen_view.h"

namespace {

// Drives the window through opening, steps, jumps and closing, and compares the whole screen with
// a background taken before it opened. While the window is up, the screen must be that background
// with the face pasted at the current place, and the SaveBuffer must hold the cells underneath.
// Tests call start, then open the window, then move it; calc carries the place, direction and
// held-key flag between the calls.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { start(80, 25, 3, 11); }

    // A fresh machine of the given size and mode showing a seeded pattern.
    void start(uint8_t columns, uint8_t rows, uint8_t mode, uint32_t seed) {
        memory::reset(columns, rows);
        // The mode is set ahead of initVideo, which picks video memory by it, and fillPattern and
        // screenBytesNow then work on the memory picked. The background has to be taken last,
        // while no window covers it.
        memory::setVideoMode(mode);
        resetCalcState();
        initVideo();
        fillPattern(seed);
        background = screenBytesNow();
    }

    void openAt(uint8_t column, uint8_t row) {
        calc.windowCol = column;
        calc.windowRow = row;
        openWindow();
        // Later checks reuse this picture of the face, so it holds only while the face's content
        // does not change. The place given must fit the screen, because openWindow pulls in one
        // that does not and the cells would then be read from elsewhere.
        face = windowCells(column, row);
    }

    std::vector<uint8_t> buffer() const {
        return std::vector<uint8_t>(saveBuffer, saveBuffer + saveBufferBytes);
    }

    // The window's cells in the SaveBuffer hold what the window hides.
    void expectBackgroundSaved() const {
        const uint32_t stride = platform::screenColumns() * 2u;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 42; ++b) {
                // Two bytes make a cell, so b / 2 is the column within the window and b % 2 picks
                // character or attribute. With the window at column 59, b = 41 is the attribute of
                // column 79. The slot comes from the screen cell, not from the place in the
                // window.
                const uint8_t col = uint8_t(calc.windowCol + b / 2), row = uint8_t(calc.windowRow + r);
                const uint32_t at = row * stride + col * 2u + b % 2;
                ASSERT_EQ(saveBuffer[saveSlot(col, row) + b % 2], background[at]) << "byte " << at;
            }
    }

    // The screen is the background with the face at the current place.
    void expectFaceAtPlace() const {
        ASSERT_EQ(screenBytesNow(), withWindow(background, face, calc.windowCol, calc.windowRow))
            << "window at " << int(calc.windowCol) << "," << int(calc.windowRow);
    }

    void hold(uint8_t direction, int passes) {
        // Both fields stay set after the passes, so a later stepWindow goes on moving unless the
        // test clears moving.
        calc.moveDirection = direction;
        calc.moving = 1;
        for (int i = 0; i < passes; ++i) stepWindow();
    }

    std::vector<uint8_t> background;
    std::vector<uint8_t> face;
};

TEST_F(WindowTest, FirstPopUpIsTopRightWithTheCursorHidden) {
    memory::setCursor({6, 7, 12, 40});
    openWindow();
    // The rightmost place on 80 columns is 80 - 21 = 59.
    EXPECT_EQ(calc.windowCol, 59);
    EXPECT_EQ(calc.windowRow, 0);
    EXPECT_EQ(textAt(59, 0, 21), "╔═══════════════════╗");
    EXPECT_EQ(textAt(59, 15, 21), "╚═══════════════════╝");
    // Taken from the screen itself, so the next check proves that nothing outside the window
    // changed; the frame was checked above.
    face = windowCells(59, 0);
    expectFaceAtPlace();
    expectBackgroundSaved();
    const platform::CursorInfo parked = memory::cursor();
    EXPECT_EQ(parked.startLine, 0x20);
    EXPECT_EQ(parked.endLine, 0);
    EXPECT_EQ(parked.column, 0);
    // Rows run from 0 to 24, so row 25 is just below the visible screen.
    EXPECT_EQ(parked.row, 25);
    closeWindow();
    EXPECT_EQ(screenBytesNow(), background);
    const platform::CursorInfo back = memory::cursor();
    EXPECT_EQ((std::vector<int>{back.startLine, back.endLine, back.row, back.column}),
              (std::vector<int>{6, 7, 12, 40}));
}

TEST_F(WindowTest, OneStepMovesTheWholeWindowOrNothingAtAnEdge) {
    struct Case {
        uint8_t columns, rows, column, row, direction, endColumn, endRow;
    };
    // The last places are 59, 9 on 80x25 and 111, 27 on 132x43: the screen size less 21 columns
    // and 16 rows. The rows of the table stop one short of an edge, stand on it, or start in the
    // open.
    const Case cases[] = {
        {80, 25, 30, 5, moveUp, 30, 4},       {80, 25, 30, 5, moveDown, 30, 6},
        {80, 25, 30, 5, moveLeft, 29, 5},     {80, 25, 30, 5, moveRight, 31, 5},
        {80, 25, 58, 3, moveRight, 59, 3},    {80, 25, 1, 1, moveLeft, 0, 1},
        {80, 25, 20, 1, moveUp, 20, 0},       {80, 25, 20, 8, moveDown, 20, 9},
        {80, 25, 30, 0, moveUp, 30, 0},       {80, 25, 30, 9, moveDown, 30, 9},
        {80, 25, 0, 5, moveLeft, 0, 5},       {80, 25, 59, 5, moveRight, 59, 5},
        {80, 25, 59, 9, moveDown, 59, 9},     {80, 25, 0, 0, moveUp, 0, 0},
        {132, 43, 110, 20, moveRight, 111, 20}, {132, 43, 111, 20, moveRight, 111, 20},
        {132, 43, 50, 26, moveDown, 50, 27},  {132, 43, 50, 27, moveDown, 50, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.columns) << "x" << int(c.rows) << " from "
                                        << int(c.column) << "," << int(c.row) << " direction "
                                        << int(c.direction));
        start(c.columns, c.rows, 3, 20 + c.column);
        openAt(c.column, c.row);
        const std::vector<uint8_t> savedBefore = buffer();
        hold(c.direction, 1);
        EXPECT_EQ(calc.windowCol, c.endColumn);
        EXPECT_EQ(calc.windowRow, c.endRow);
        expectFaceAtPlace();
        expectBackgroundSaved();
        // A start at the edge must hold for repeated passes too. Saving again there would store
        // face cells as background, and closeWindow would then leave them on the screen.
        if (c.endColumn == c.column && c.endRow == c.row) {
            hold(c.direction, 5);
            EXPECT_EQ(buffer(), savedBefore) << "a step against an edge copies nothing";
            expectFaceAtPlace();
        }
        closeWindow();
        EXPECT_EQ(screenBytesNow(), background);
    }
}

TEST_F(WindowTest, StepRightSavesTheNewColumnAndGivesBackTheOldOne) {
    openAt(58, 4);
    hold(moveRight, 1);
    for (int row = 4; row < 20; ++row) {
        // The window goes from columns 58 to 78 to columns 59 to 79. Both 58 and 79 leave 16 when
        // divided by 21, so they share a slot in each row. The old column must therefore return to
        // the screen before the new one is saved, or its background is lost.
        const uint32_t column79 = row * 160u + 79 * 2, column58 = row * 160u + 58 * 2;
        const uint16_t slot79 = saveSlot(79, uint8_t(row));
        EXPECT_EQ(saveBuffer[slot79], background[column79]) << "row " << row;
        EXPECT_EQ(saveBuffer[slot79 + 1], background[column79 + 1]) << "row " << row;
        EXPECT_EQ(screenBytesNow()[column58], background[column58]) << "row " << row;
        EXPECT_EQ(screenBytesNow()[column58 + 1], background[column58 + 1]) << "row " << row;
    }
    EXPECT_EQ(textAt(79, 4, 1), "╗");
}

TEST_F(WindowTest, OnlyOneDirectionBitMoves) {
    openAt(30, 5);
    const std::vector<uint8_t> shown = screenBytesNow();
    const std::vector<uint8_t> saved = buffer();
    // These are zero, sums of several bits, and single bits above 8. None of them may move the
    // window, not even along one of the directions in a sum.
    for (uint8_t direction : {0, 3, 5, 6, 7, 9, 10, 12, 15, 16, 32, 128, 255}) {
        hold(direction, 2);
        EXPECT_EQ(calc.windowCol, 30) << "direction " << int(direction);
        EXPECT_EQ(calc.windowRow, 5) << "direction " << int(direction);
    }
    // A direction that would move is now set with no key held, so this checks the flag on its own.
    calc.moving = 0;
    calc.moveDirection = moveLeft;
    stepWindow();
    EXPECT_EQ(calc.windowCol, 30) << "no key held";
    EXPECT_EQ(screenBytesNow(), shown);
    EXPECT_EQ(buffer(), saved);
}

TEST_F(WindowTest, HeldKeyMovesOneCellAPassAndFollowsAChangeOfKey) {
    openAt(30, 5);
    hold(moveRight, 7);
    EXPECT_EQ(calc.windowCol, 37);
    expectFaceAtPlace();
    hold(moveDown, 3);
    EXPECT_EQ(calc.windowCol, 37);
    EXPECT_EQ(calc.windowRow, 8);
    expectFaceAtPlace();
    // The window stands at column 37, so 37 passes reach the edge and the last three do nothing.
    hold(moveLeft, 40);   // stops at the edge
    EXPECT_EQ(calc.windowCol, 0);
    expectFaceAtPlace();
    expectBackgroundSaved();
}

TEST_F(WindowTest, EdgeJumpsRedrawAtTheNewPlace) {
    openAt(30, 5);
    // A jump along one axis passes the current value for the other.
    placeWindow(0, calc.windowRow);
    EXPECT_EQ(calc.windowCol, 0);
    EXPECT_EQ(calc.windowRow, 5);
    expectFaceAtPlace();
    expectBackgroundSaved();
    placeWindow(calc.windowCol, windowMaxRow());
    EXPECT_EQ(calc.windowRow, 9);
    expectFaceAtPlace();
    // Jumping to where it stands restores, saves and draws the face again.
    gotoCell(2, 11);
    // The eight characters cover columns 2 to 9 of row 11, inside the window at 0, 9. The
    // background stays valid, and the redraw has to wipe them out.
    putString("scribble", attrFlash);
    placeWindow(0, 9);
    expectFaceAtPlace();
    expectBackgroundSaved();
    closeWindow();
    EXPECT_EQ(screenBytesNow(), background);
}

TEST_F(WindowTest, JumpsAndOpeningKeepTheWindowOnTheScreen) {
    openAt(30, 5);
    // Each coordinate is brought back to its own limit: 200 becomes 59 and 255 becomes 9.
    placeWindow(200, 255);
    EXPECT_EQ(calc.windowCol, 59);
    EXPECT_EQ(calc.windowRow, 9);
    expectFaceAtPlace();
    closeWindow();
    EXPECT_EQ(screenBytesNow(), background);

    // Last shown at the bottom right of a large terminal, then a PC screen.
    calc.windowCol = 111;
    calc.windowRow = 27;
    // Only the machine is reset here; calc keeps the place from the larger screen, so openWindow
    // meets a column and row that no longer fit.
    memory::reset(80, 25);
    initVideo();
    fillPattern(12);
    background = screenBytesNow();
    openWindow();
    // The corrected place must be stored in calc, since the next moves and closeWindow work from
    // it.
    EXPECT_EQ(calc.windowCol, 59);
    EXPECT_EQ(calc.windowRow, 9);
    face = windowCells(59, 9);
    expectFaceAtPlace();
    closeWindow();
    EXPECT_EQ(screenBytesNow(), background);
}

// Any mix of held moves, jumps and redraws, then closeWindow: every byte of
// the screen and the cursor as they were found.
TEST_F(WindowTest, ClosingAfterAnyMovesLeavesTheScreenAsFound) {
    struct Setup {
        uint8_t columns, rows, mode;
    };
    const Setup setups[] = {{80, 25, 3}, {132, 43, 3}, {80, 25, 7}};
    for (const Setup& s : setups)
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << int(s.columns) << "x" << int(s.rows) << " mode "
                                            << int(s.mode) << " seed " << seed);
            start(s.columns, s.rows, s.mode, seed);
            std::mt19937 random(seed);
            // Values in braces are evaluated from left to right, so the draws come in the same
            // order with any compiler and a seed repeats its run. The limits of 25 rows and 80
            // columns fit the smallest screen used.
            const platform::CursorInfo cursor{uint8_t(random() % 32), uint8_t(random() % 32),
                                              uint8_t(random() % 25), uint8_t(random() % 80)};
            memory::setCursor(cursor);
            // The added 1 lets the last column be drawn as well.
            calc.windowCol = uint8_t(random() % (windowMaxCol() + 1));
            calc.windowRow = uint8_t(random() % (windowMaxRow() + 1));
            openWindow();
            const uint8_t directions[] = {moveUp, moveDown, moveLeft, moveRight};
            for (int op = 0; op < 300; ++op) {
                const uint32_t pick = random() % 100;
                if (pick < 70) {
                    // Of 100 picks, 65 step in a real direction and 5 use any byte, which may be
                    // no direction at all. The key counts as released about one time in eight.
                    calc.moveDirection = pick < 65 ? directions[random() % 4] : uint8_t(random());
                    calc.moving = random() % 8 != 0;
                    stepWindow();
                } else if (pick < 85) {
                    const uint8_t edge = random() % 4;
                    // Edges 0 and 1 jump to the left or right and keep the row; 2 and 3 jump to
                    // the top or bottom and keep the column.
                    placeWindow(edge == 0 ? 0 : edge == 1 ? windowMaxCol() : calc.windowCol,
                                edge == 2 ? 0 : edge == 3 ? windowMaxRow() : calc.windowRow);
                } else if (pick < 90) {
                    // Any two bytes, many of them beyond the limits, so placeWindow has to bring
                    // them in.
                    placeWindow(uint8_t(random()), uint8_t(random()));
                } else {
                    // A new page may change the face, so this test does not use the stored face
                    // and reads the window's cells afresh for the comparison below.
                    calc.page = random() % 3;
                    drawFace();
                    flashLabel(KeyIndex(2 + random() % 16));
                }
                ASSERT_LE(calc.windowCol, windowMaxCol());
                ASSERT_LE(calc.windowRow, windowMaxRow());
                // A failed ASSERT inside the helper returns from the helper alone; this wrapper
                // ends the test too, and names the step.
                ASSERT_NO_FATAL_FAILURE(expectBackgroundSaved()) << "after step " << op;
                // The window's own cells are pasted from the screen as it is, so a difference can
                // come only from outside the window.
                ASSERT_EQ(screenBytesNow(),
                          withWindow(background, windowCells(calc.windowCol, calc.windowRow),
                                     calc.windowCol, calc.windowRow))
                    << "outside the window, after step " << op;
            }
            closeWindow();
            ASSERT_EQ(screenBytesNow(), background);
            const platform::CursorInfo back = memory::cursor();
            EXPECT_EQ((std::vector<int>{back.startLine, back.endLine, back.row, back.column}),
                      (std::vector<int>{cursor.startLine, cursor.endLine, cursor.row, cursor.column}));
            if (s.mode == 7) {
                const uint8_t* colour = memory::screen(memory::colourSegment);
                // The reset left colour memory at zero, so a byte that is not zero would mean
                // output went there in monochrome mode.
                for (uint32_t i = 0; i < memory::screenBytes(); ++i) ASSERT_EQ(colour[i], 0);
            }
        }
}

}  // namespace
