// The shadow screen follows the terminal outside where terminals differ:
// each case is what tmux 3.3a, xterm 379 and kitty 0.26.5 showed for the
// same bytes (printf in the terminal, then its screen and cursor read back).
#include "platform/terminal/shadow_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <string>

#include "platform/terminal/char_width.h"

using namespace terminal;

namespace {

struct Case {
    OuterTerminal outer;
    int columns;
    const char* bytes;
    const char* rows;      // the first rows, each ended by \n, trailing blanks cut
    int cursorRow, cursorColumn;
};

std::string firstRows(const ShadowScreen& shadow, int count) {
    const std::string all = shadow.text();
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) end = all.find('\n', end) + 1;
    return all.substr(0, end);
}

void expectCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)) + " in terminal " + std::to_string(int(c.outer)));
        ShadowScreen shadow(6, c.columns);
        shadow.setOuterTerminal(c.outer);
        shadow.feed(c.bytes);
        const std::string want = c.rows;
        EXPECT_EQ(firstRows(shadow, int(std::count(want.begin(), want.end(), '\n'))), want);
        EXPECT_EQ(shadow.cursor().row, c.cursorRow);
        EXPECT_EQ(shadow.cursor().column, c.cursorColumn);
    }
}

constexpr OuterTerminal tmux = OuterTerminal::tmux, xterm = OuterTerminal::xterm, kitty = OuterTerminal::kitty,
                        generic = OuterTerminal::generic;

#define X9 "xxxxxxxxx"
#define X19 "xxxxxxxxxxxxxxxxxxx"

}  // namespace

TEST(TerminalRules, TheWaitToWrapAtTheRightEdge) {
    const Case cases[] = {
        // tmux and kitty: the cursor waits beyond the edge.
        {tmux, 10, X9 "Z\x1b[KY", X9 "Z\nY\n", 1, 1},
        {tmux, 10, X9 "Z\x1b[XY", X9 "Z\nY\n", 1, 1},
        {tmux, 10, X9 "Z\x1b[1KY", "\nY\n", 1, 1},
        {tmux, 10, X9 "Z\x1b[DY", X9 "Y\n", 0, 9},
        {tmux, 10, X9 "Z\bY", X9 "Y\n", 0, 9},
        {tmux, 10, X9 "Z\x1b" "7\x1b" "8Y", X9 "Y\n", 0, 9},
        {tmux, 10, X9 "Z\nY", X9 "Z\n\nY\n", 2, 1},      // LF keeps the wait
        {tmux, 10, X9 "Z\tY", X9 "Z\nY\n", 1, 1},
        {kitty, 20, X19 "Z\x1b[KY", X19 "Z\nY\n", 1, 1},
        {kitty, 20, X19 "Z\x1b[@Y", X19 "Z\nY\n", 1, 1},
        {kitty, 20, X19 "Z\x1b[CY", X19 "Y\n", 0, 19},
        {kitty, 20, X19 "Z\nY", X19 "Z\n                   Y\n", 1, 19},   // LF ends the wait
        {kitty, 20, X19 "Z\tY", X19 "Y\n", 0, 19},
        // xterm: it waits on the last column, and erasing ends the wait.
        {xterm, 20, X19 "Z\x1b[KY", X19 "Y\n", 0, 19},
        {xterm, 20, X19 "Z\x1b[JY", X19 "Y\n", 0, 19},
        {xterm, 20, X19 "Z\x1b[PY", X19 "Y\n", 0, 19},
        {xterm, 20, X19 "Z\x1b[1KY", "                   Y\n", 0, 19},
        {xterm, 20, X19 "Z\x1b[DY", "xxxxxxxxxxxxxxxxxxYZ\n", 0, 19},
        {xterm, 20, X19 "Z\bY", "xxxxxxxxxxxxxxxxxxYZ\n", 0, 19},
        {xterm, 20, X19 "Z\x1b" "7\x1b" "8Y", X19 "Z\nY\n", 1, 1},
        {xterm, 20, X19 "Z\x1b[mY", X19 "Z\nY\n", 1, 1},
        {xterm, 20, X19 "Z\nY", X19 "Z\n                   Y\n", 1, 19},
        {xterm, 20, X19 "Z\x1bMY", "                   Y\n" X19 "Z\n", 0, 19},
        {generic, 20, X19 "Z\x1b[KY", X19 "Y\n", 0, 19},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TerminalRules, WhatIsNoUtf8) {
    const Case cases[] = {
        // tmux and kitty show nothing for it.
        {tmux, 20, "A\xff" "B|", "AB|\n", 0, 3},
        {tmux, 20, "A\x80" "B|", "AB|\n", 0, 3},
        {tmux, 20, "A\xe6\xbc" "B|", "AB|\n", 0, 3},         // cut short
        {tmux, 20, "A\xed\xa0\x80" "B|", "AB|\n", 0, 3},     // a surrogate
        {tmux, 20, "A\xc0\xaf" "B|", "AB|\n", 0, 3},         // overlong
        {tmux, 20, "A\xf4\x90\x80\x80" "B|", "AB|\n", 0, 3}, // beyond U+10FFFF
        {tmux, 20, "A\xe6\xbc\x18" "B|", "AB|\n", 0, 3},     // cut by CAN
        {tmux, 20, "A\xc9\xc3\xbc" "B|", "AB|\n", 0, 3},     // a lead taken in, and lost with it
        {tmux, 20, "A\xf3\xf5\xb5\xc2\xad" "B|", "AB|\n", 0, 3},
        {tmux, 20, "A\xc9\xc9\xc3\xbc" "B|", "A\xc3\xbc" "B|\n", 0, 4},
        {kitty, 20, "A\xc9\xc3\xbc" "B|", "A\xc3\xbc" "B|\n", 0, 4},
        {xterm, 20, "A\xc9\xc3\xbc" "B|", "A\xef\xbf\xbd\xc3\xbc" "B|\n", 0, 5},
        {kitty, 20, "A\xff" "B|", "AB|\n", 0, 3},
        {kitty, 20, "A\xe6\xbc" "B|", "AB|\n", 0, 3},
        // xterm: one U+FFFD for each, however it is broken.
        {xterm, 20, "A\xff" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xe6\xbc" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xed\xa0\x80" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xe6\xbc\x18" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xef\xbf\xbf" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},   // U+FFFF
        {generic, 20, "A\xe6\xbc\x1b[31mB|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        // ... the five- and six-byte forms of old UTF-8 among them, whole or
        // broken; elsewhere each of their bytes is one.
        {xterm, 20, "A\xf8\x88\x80\x80\x80" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xfc\x80\x80\x80\x80\x80" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xf8\x88\x80" "B|", "A\xef\xbf\xbd" "B|\n", 0, 4},
        {xterm, 20, "A\xfc\xaa\xcd<B|", "A\xef\xbf\xbd\xef\xbf\xbd<B|\n", 0, 6},
        {generic, 20, "A\xf8\x88\x80" "B|", "A\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "B|\n", 0, 6},
        // Bytes of 80h or more inside a sequence: tmux skips them; xterm ends
        // the sequence at the character, which shows nothing; kitty too, but
        // skips bytes that are no UTF-8.
        {tmux, 20, "A\x1b[31\xedmB|", "AB|\n", 0, 3},
        {tmux, 20, "A\x1b\xb2XY|", "A\n", 0, 1},            // ESC X: SOS takes the rest
        {xterm, 20, "A\x1b[31\xedmB|", "AmB|\n", 0, 4},
        {xterm, 20, "A\x1b[3\xd0\xb2mB|", "AmB|\n", 0, 4},
        {xterm, 20, "A\x1b\xb2" "B|", "AB|\n", 0, 3},
        {kitty, 20, "A\x1b[31\x80mB|", "AB|\n", 0, 3},
        {kitty, 20, "A\x1b[3\xd0\xb2mB|", "AmB|\n", 0, 4},
        {kitty, 20, "A\x1b\xb2" "B|", "A|\n", 0, 2},
        // A control after ESC: kitty drops both, and what follows is text.
        {kitty, 20, "ab\x1b\rX|", "abX|\n", 0, 4},
        {kitty, 20, "ab\x1b(\rZ|", "abZ|\n", 0, 4},
        {kitty, 20, "I\x1b\x0b" "7J|", "I7J|\n", 0, 4},
        {kitty, 20, "E\x1b\x0b\xd2" "cF|", "EcF|\n", 0, 4},   // no RIS
        // UTF-8 for CSI, U+009B: nothing in tmux and xterm, a CSI in kitty.
        {tmux, 20, "A\xc2\x9b" "31mB|", "A31mB|\n", 0, 6},
        {xterm, 20, "A\xc2\x9b" "31mB|", "A31mB|\n", 0, 6},
        {kitty, 20, "A\xc2\x9b" "31mB|", "AB|\n", 0, 3},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TerminalRules, WidthsOfEmojiAndOtherCharacters) {
    const Case cases[] = {
        // 👩‍💻: one cell pair in tmux, two in xterm and kitty.
        {tmux, 20, "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|", "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|\n", 0, 5},
        {xterm, 20, "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|", "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|\n", 0, 7},
        {kitty, 20, "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|", "A\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb" "B|\n", 0, 7},
        // ❤️ (VS16): two cells in kitty only; 👍🏽: two in kitty, four elsewhere.
        {tmux, 20, "A\xe2\x9d\xa4\xef\xb8\x8f" "B", "A\xe2\x9d\xa4\xef\xb8\x8f" "B\n", 0, 3},
        {kitty, 20, "A\xe2\x9d\xa4\xef\xb8\x8f" "B", "A\xe2\x9d\xa4\xef\xb8\x8f" "B\n", 0, 4},
        {xterm, 20, "A\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "B", "A\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "B\n", 0, 6},
        {kitty, 20, "A\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "B", "A\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "B\n", 0, 4},
        // U+0378 and U+1FAE8, unknown to glibc: dropped by tmux; xterm one
        // cell each; kitty one and two.
        {tmux, 20, "A\xcd\xb8" "B\xf0\x9f\xab\xa8|", "AB|\n", 0, 3},
        {xterm, 20, "A\xcd\xb8" "B\xf0\x9f\xab\xa8|", "A\xcd\xb8" "B\xf0\x9f\xab\xa8|\n", 0, 5},
        {kitty, 20, "A\xcd\xb8" "B\xf0\x9f\xab\xa8|", "A\xcd\xb8" "B\xf0\x9f\xab\xa8|\n", 0, 6},
        // The soft hyphen: one cell, none in kitty.
        {xterm, 20, "A\xc2\xad" "B", "A\xc2\xad" "B\n", 0, 3},
        {kitty, 20, "A\xc2\xad" "B", "A\xc2\xad" "B\n", 0, 2},
        // A combining mark after an erased cell: tmux makes a blank with it.
        {tmux, 20, "A\x1b[3C\xcc\x81|", "A   \xcc\x81|\n", 0, 5},
        {xterm, 20, "A\x1b[3C\xcc\x81|", "A   |\n", 0, 5},
        // A combining mark with nothing before it is dropped.
        {tmux, 20, "\xcc\x81" "B|", "B|\n", 0, 2},
        {xterm, 20, "\xcc\x81" "B|", "B|\n", 0, 2},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TerminalRules, StringsLinesAndScreens) {
    const Case cases[] = {
        // APC, PM and SOS are consumed; kitty prints what follows ESC X.
        {tmux, 20, "A\x1b_Gf=100;AAAA\x1b\\B|", "AB|\n", 0, 3},
        {xterm, 20, "A\x1b^secret\x1b\\B|", "AB|\n", 0, 3},
        {xterm, 20, "A\x1bXsos\x1b\\B|", "AB|\n", 0, 3},
        {kitty, 20, "A\x1b_Gf=100;AAAA\x1b\\B|", "AB|\n", 0, 3},
        {kitty, 20, "A\x1bXsos\x1b\\B|", "AsosB|\n", 0, 6},
        // ESC Q inside a string: tmux goes on with a DCS, kitty with the rest.
        {tmux, 20, "A\x1bPqx\x1bQhB\x1b\\C|", "AC|\n", 0, 3},
        {tmux, 20, "A\x1b]0;x\x1bQhB\x1b\\C|", "AhBC|\n", 0, 5},
        {kitty, 20, "A\x1b]0;x\x1bQhB\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1b_x\x1bQhB\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1bPqx\x1bQhB\x1b\\C|", "AhBC|\n", 0, 5},
        {xterm, 20, "A\x1bPqx\x1bQhB\x1b\\C|", "AhBC|\n", 0, 5},
        // CAN ends a sequence unfinished, and nothing shows.
        {tmux, 20, "A\x1b[31\x18" "B|", "AB|\n", 0, 3},
        {xterm, 20, "A\x1b]0;x\x18" "B|", "AB|\n", 0, 3},
        // ... but not a DCS's data in tmux, nor any string in kitty: those
        // take CAN and SUB as their own until ST.
        {tmux, 20, "A\x1bP1;2\x18" "B\x1b\\C|", "ABC|\n", 0, 4},
        {tmux, 20, "A\x1bPqxx\x18" "B\x1b\\C|", "AC|\n", 0, 3},
        {tmux, 20, "A\x1bPq\x1b\x18" "B\x1b\\C|", "AC|\n", 0, 3},
        {tmux, 20, "A\x1b_x\x18" "B\x1b\\C|", "ABC|\n", 0, 4},
        {xterm, 20, "A\x1bPqxx\x18" "B\x1b\\C|", "ABC|\n", 0, 4},
        {kitty, 20, "A\x1bPqxx\x18" "B\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1bP\x18" "B\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1b]0;x\x1a" "B\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1b_x\x18" "B\x1b\\C|", "AC|\n", 0, 3},
        {kitty, 20, "A\x1b[1\x18" "B\x1b\\C|", "ABC|\n", 0, 4},
        // IL and DL: xterm and kitty return to column 0, tmux stays.
        {tmux, 20, "abcdef\x1b[2LX", "      X\n", 0, 7},
        {xterm, 20, "abcdef\x1b[2LX", "X\n", 0, 1},
        {kitty, 20, "abcdef\x1b[MX", "X\n", 0, 1},
        // DL above the scrolling region: xterm and tmux delete, kitty not.
        {xterm, 20, "\x1b[3;5r0123456789\x1b[M\r\x1b[3P", "\n", 0, 0},
        {kitty, 20, "\x1b[3;5r0123456789\x1b[M\r\x1b[3P", "3456789\n", 0, 0},
        // The saved cursor: one for both screens in tmux, one each elsewhere.
        {tmux, 20, "\x1b[3;5H\x1b" "7\x1b[?1049h\x1b" "8X", "\n\n    X\n", 2, 5},
        {xterm, 20, "\x1b[3;5H\x1b" "7\x1b[?1049h\x1b" "8X", "X\n", 0, 1},
        {kitty, 20, "\x1b[3;5H\x1b" "7\x1b[?1049h\x1b" "8X", "X\n", 0, 1},
        // Leaving the alternate screen from the normal one: xterm restores.
        {xterm, 20, "abcdef\x1b[?1049lX", "Xbcdef\n", 0, 1},
        {tmux, 20, "abcdef\x1b[?1049lX", "abcdefX\n", 0, 7},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TerminalRules, TheAlternateScreenClearsInThePensBackgroundInXtermOnly) {
    for (OuterTerminal outer : {xterm, tmux}) {
        ShadowScreen shadow(4, 10);
        shadow.setOuterTerminal(outer);
        shadow.feed("\x1b[44mab\x1b[?1049hX");
        EXPECT_EQ(shadow.cell(0, 2).chars[0], U'X');   // the cursor stays where it was
        EXPECT_EQ(shadow.cell(2, 5).rendition.background, outer == xterm ? (Colour{1, 4}) : Colour{});
    }
}

TEST(TerminalRules, CancelEndsWhatIsUnfinishedAsTheTerminalDoes) {
    for (OuterTerminal outer : {tmux, xterm, kitty}) {
        ShadowScreen shadow(4, 20);
        shadow.setOuterTerminal(outer);
        shadow.feed("A\x1b[31");
        EXPECT_FALSE(shadow.atBoundary());
        shadow.cancel();
        EXPECT_TRUE(shadow.atBoundary());
        shadow.feed("B\xe6\xbc");
        shadow.cancel();
        EXPECT_TRUE(shadow.atBoundary());
        shadow.feed("C\x1b]8;;http://x");
        shadow.cancel();
        EXPECT_TRUE(shadow.atBoundary());
        shadow.feed("\x1b]8;;\x1b\\D");   // kitty ended the link's string on ST, and took the link
        EXPECT_EQ(firstRows(shadow, 1), outer == xterm ? "AB\xef\xbf\xbd" "CD\n" : "ABCD\n");
        EXPECT_EQ(shadow.pen(), Rendition{});   // the colour did not take
        // A DCS's data, also right after an ESC of its own: what is sent
        // ends it on that terminal, and the shadow with it.
        for (const char* dcs : {"\x1bPqxx", "\x1bP1$q\x1b"}) {
            SCOPED_TRACE(dcs);
            shadow.feed(dcs);
            EXPECT_FALSE(shadow.atBoundary());
            const std::string sent = shadow.cancelSequence();
            EXPECT_EQ(sent, outer == xterm ? "\x18" : std::string(dcs).back() == '\x1b' ? "\\" : "\x1b\\");
            shadow.cancel();
            EXPECT_TRUE(shadow.atBoundary());
        }
        shadow.feed("E");
        EXPECT_EQ(firstRows(shadow, 1), outer == xterm ? "AB\xef\xbf\xbd" "CDE\n" : "ABCDE\n");
    }
}

TEST(TerminalRules, WidthsAreGlibcsForEveryCodePoint) {
    // The table against its source, glibc's wcwidth in a UTF-8 locale.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    int differences = 0;
    char32_t first = 0;
    for (char32_t ch = 0x20; ch < 0x110000; ++ch) {
        if (charWidth(ch) != wcwidth(wchar_t(ch)) && differences++ == 0) first = ch;
    }
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(differences, 0) << "first at U+" << std::hex << uint32_t(first);
}
