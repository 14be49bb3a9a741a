// The shadow screen against libvterm's own screen: the same bytes must give
// the same characters and renditions in every cell.
#include "platform/terminal/shadow_screen.h"
#include "platform/terminal/overlay_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdio>
#include <random>
#include <string>

using namespace terminal;

namespace {

constexpr int rows = 12;
constexpr int columns = 40;

void discard(const char*, size_t, void*) {}

// libvterm's screen layer, the reference.
struct Reference {
    VTerm* vt;
    VTermScreen* screen;
    Reference(int height = rows, int width = columns) : vt(vterm_new(height, width)) {
        vterm_set_utf8(vt, 1);
        vterm_output_set_callback(vt, discard, nullptr);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    ~Reference() { vterm_free(vt); }
    void feed(const std::string& s) { vterm_input_write(vt, s.data(), s.size()); }
};

// libvterm's choices where terminals differ; the shadow compared with it
// takes them, so that any other difference is a fault.
TerminalRules libvtermRules() {
    TerminalRules r;
    r.lineEditsReturn = false;          // IL, DL keep the column
    r.lineEditsOutsideRegion = false;
    r.savedCursorPerScreen = false;
    return r;
}

bool sameColour(const Colour& got, const VTermColor& want, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&want) : VTERM_COLOR_IS_DEFAULT_BG(&want)) return got.kind == 0;
    if (VTERM_COLOR_IS_INDEXED(&want)) return (got.kind == 1 || got.kind == 3) && got.index == want.indexed.idx;
    return got.kind == 2 && got.red == want.rgb.red && got.green == want.rgb.green && got.blue == want.rgb.blue;
}

// Every cell, rendition and the cursor as libvterm's screen has them; the
// first difference is reported.
void expectLikeReference(const std::string& bytes, int height = rows, int width = columns) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ShadowScreen shadow(height, width);
    shadow.setRules(libvtermRules());
    Reference reference(height, width);
    shadow.feed(bytes);
    reference.feed(bytes);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            VTermScreenCell want;
            vterm_screen_get_cell(reference.screen, VTermPos{r, c}, &want);
            const Cell got = shadow.cell(r, c);
            const std::string at = std::to_string(r) + "," + std::to_string(c);
            if (want.chars[0] == uint32_t(-1)) {
                ASSERT_EQ(got.width, 0) << at;
                continue;
            }
            for (int i = 0; i < 6; ++i) {
                ASSERT_EQ(uint32_t(got.chars[i]), want.chars[i]) << at << " char " << i;
                if (want.chars[i] == 0) break;
            }
            ASSERT_EQ(got.width, want.width) << at;
            ASSERT_TRUE(sameColour(got.rendition.background, want.bg, false))
                << at << " background kind " << int(got.rendition.background.kind) << " index "
                << int(got.rendition.background.index) << " in " << shadow.text();
            // Erasing keeps only the background colour (xterm and tmux);
            // libvterm keeps the whole pen.
            if (want.chars[0] == 0) continue;
            const Rendition& g = got.rendition;
            ASSERT_TRUE(sameColour(g.foreground, want.fg, true)) << at;
            ASSERT_EQ(g.bold, bool(want.attrs.bold)) << at;
            ASSERT_EQ(g.italic, bool(want.attrs.italic)) << at;
            ASSERT_EQ(g.blink, bool(want.attrs.blink)) << at;
            ASSERT_EQ(g.reverse, bool(want.attrs.reverse)) << at;
            ASSERT_EQ(g.strike, bool(want.attrs.strike)) << at;
            ASSERT_EQ(g.underline, want.attrs.underline) << at;
        }
    }
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(reference.vt), &pos);
    EXPECT_EQ(shadow.cursor().row, pos.row);
    EXPECT_EQ(shadow.cursor().column, pos.col);
}

std::string numberedLines(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + "\r\n";
    return out;
}

}  // namespace

TEST(ShadowScreen, ScrollingAndRegionsMatchLibvtermsScreen) {
    expectLikeReference(numberedLines(30));                                  // whole-screen scroll
    expectLikeReference(numberedLines(8) + "\x1b[3;7r\x1b[7;1H" + numberedLines(6));   // in a region
    expectLikeReference(numberedLines(10) + "\x1b[2;9r\x1b[2;1H\x1bM\x1bM\x1b[r");    // reverse index
    expectLikeReference(numberedLines(10) + "\x1b[4;1H\x1b[2L\x1b[6;1H\x1b[3M");       // insert, delete lines
    expectLikeReference(numberedLines(10) + "\x1b[44m\x1b[5;3r\x1b[5;1H\x1b[2S\x1b[T");  // SU, SD with colour
}

TEST(ShadowScreen, EditingWithinALineMatchesLibvtermsScreen) {
    const std::string text = numberedLines(6) + "\x1b[2;3H";
    expectLikeReference(text + "\x1b[3@XY");        // insert characters
    expectLikeReference(text + "\x1b[4P");          // delete characters
    expectLikeReference("\x1b[41m" + std::string(40, 'd') + "\x1b[1;3H\x1b[0m\x1b[4P\x1b[2@");   // on a full line
    expectLikeReference(text + "\x1b[41m\x1b[5X");  // erase characters in colour
    expectLikeReference(text + "\x1b[K\x1b[4;5H\x1b[1K\x1b[5;1H\x1b[2K");
    expectLikeReference(text + "\x1b[J");
    expectLikeReference(text + "\x1b[1J");
    expectLikeReference(text + "\x1b[7m\x1b[2J");
    expectLikeReference(std::string(100, 'w') + "\x1b[4h\x1b[1;5Hins\x1b[4l");   // wrap, then IRM
}

TEST(ShadowScreen, CharactersColoursAndScreensMatchLibvtermsScreen) {
    expectLikeReference("\x1b[1;4;7mbold\x1b[0m \xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 \x1b[38;5;100;48;5;20mi\x1b[0m");
    expectLikeReference("\x1b(0lqqk\x1b(B x");     // DEC graphics as Unicode
    expectLikeReference("\x1b#8");                 // DECALN
    expectLikeReference(numberedLines(5) + "\x1b[?1049h\x1b[Halt\x1b[?1049l");
    expectLikeReference(numberedLines(5) + "\x1b[?1049hfull" + numberedLines(3));
    expectLikeReference("\x1b[5;5Hx\x1b" "c");     // RIS
}

TEST(ShadowScreen, ResetOnTheAlternateScreenGoesBackToTheNormalOne) {
    // As xterm does (libvterm's screen stays on the alternate buffer). The
    // alternate screen's cells are made on first use and dropped by a
    // reset; a resize takes the buffers, made or not.
    struct Case {
        const char* bytes;
        const char* normal;   // the normal screen's first line after
    };
    for (const Case& c : {Case{"\x1b[?1049hon alt\x1b" "cnormal\x1b[?1049hx\x1b[?1049l", "normal"},
                          Case{"\x1b[?1049h\x1b[?1049lx\x1b" "c\x1b[?47hy\x1b[?47l", ""},
                          Case{"\x1b" "c\x1b[?1049h\x1b[5;5Hz\x1b[?1049l", ""}}) {
        SCOPED_TRACE(c.bytes);
        ShadowScreen shadow(rows, columns);
        shadow.feed(c.bytes);
        EXPECT_FALSE(shadow.altScreen());
        EXPECT_EQ(shadow.text().substr(0, shadow.text().find('\n')), c.normal);
        shadow.resize(rows + 3, columns - 5);
        shadow.feed("\x1b[?1049h\x1b[Hw");
        EXPECT_TRUE(shadow.altScreen());
        EXPECT_EQ(shadow.text().substr(0, 1), "w");
        shadow.feed("\x1b[?1049l");
        EXPECT_EQ(shadow.text().substr(0, shadow.text().find('\n')), c.normal);
    }
}

TEST(ShadowScreen, ResizeKeepsTheCursorsLineOnTheScreen) {
    ShadowScreen shadow(rows, columns);
    shadow.feed(numberedLines(11) + "last");
    shadow.resize(6, 20);
    EXPECT_EQ(shadow.rows(), 6);
    EXPECT_EQ(shadow.cursor().row, 5);
    EXPECT_EQ(shadow.text().substr(shadow.text().rfind('\n', shadow.text().size() - 2) + 1), "last\n");
    shadow.resize(12, 40);
    EXPECT_EQ(shadow.cell(5, 0).chars[0], U'l');
    shadow.feed("\x1b[12;40HZ");
    EXPECT_EQ(shadow.cell(11, 39).chars[0], U'Z');
}

// A wait to wrap ends when the columns change, the cursor's own and the
// one a saved cursor keeps (DECSC, or the save of 1049) alike; a change of
// rows alone keeps both.
TEST(ShadowScreen, ResizeOfTheColumnsEndsEveryWaitToWrap) {
    struct Case {
        const char* name;
        const char* save;
        const char* restore;
        int rows, columns;
        bool waits;
    } cases[] = {
        {"DECSC, narrower", "\x1b" "7", "\x1b" "8", 4, 6, false},
        {"DECSC, wider", "\x1b" "7", "\x1b" "8", 4, 30, false},
        {"DECSC, rows only", "\x1b" "7", "\x1b" "8", 6, 10, true},
        {"1049, narrower", "\x1b[?1049h", "\x1b[?1049l", 4, 6, false},
        {"1049, rows only", "\x1b[?1049h", "\x1b[?1049l", 8, 10, true},
    };
    for (const Case& c : cases) {
        ShadowScreen shadow(4, 10);
        shadow.feed(std::string("\x1b[1;1H") + std::string(10, 'D') + c.save);
        ASSERT_TRUE(shadow.cursor().waitsToWrap) << c.name;
        shadow.resize(c.rows, c.columns);
        shadow.feed(c.restore);
        EXPECT_EQ(shadow.cursor().waitsToWrap, c.waits) << c.name;
    }
}

TEST(ShadowScreen, TextGivesBackTheCharactersInUtf8) {
    // One, two, three and four bytes, a combining mark, and a wide
    // character whose right half adds nothing; trailing blanks are cut.
    const std::string line = "a\xc3\xa9 \xe6\xbc\xa2x \xf0\x9f\x98\x80 e\xcc\x81";
    ShadowScreen shadow(3, columns);
    shadow.feed(line + "   \r\n\r\nend");
    EXPECT_EQ(shadow.text(), line + "\n\nend\n");
    EXPECT_EQ(utf8Of(shadow.cell(0, 0)), "a");
    EXPECT_EQ(utf8Of(shadow.cell(1, 0)), " ");   // erased
}

TEST(ShadowScreen, HalfOfAWideCharacterOverwrittenLeavesABlank) {
    ShadowScreen shadow(rows, columns);
    shadow.feed("\xe6\xbc\xa2\xe5\xad\x97\x1b[1;2Hx\x1b[1;3Hy");
    EXPECT_EQ(shadow.cell(0, 0).chars[0], 0u);   // the first one lost its right half
    EXPECT_EQ(shadow.cell(0, 0).width, 1);
    EXPECT_EQ(shadow.cell(0, 1).chars[0], U'x');
    EXPECT_EQ(shadow.cell(0, 2).chars[0], U'y');
    EXPECT_EQ(shadow.cell(0, 3).width, 1);        // and the second its left half
    EXPECT_EQ(shadow.cell(0, 3).chars[0], 0u);
}

TEST(ShadowScreen, WideCharacterOverHalfOfAnotherLeavesItsOtherHalfBlank) {
    // 漢 at columns 1-2, then 字 at 0-1 (over its left half) or at 2-3
    // (over its right half): the half left over is a blank narrow cell.
    struct Case {
        const char* moveTo;
        int wideAt;    // where 字 starts
        int blankAt;   // the half of 漢 it did not cover
    };
    const Case cases[] = {{"\x1b[1;1H", 0, 2}, {"\x1b[1;3H", 2, 1}};
    for (const Case& c : cases) {
        ShadowScreen shadow(rows, columns);
        shadow.feed(std::string("\x1b[1;2H\xe6\xbc\xa2") + c.moveTo + "\xe5\xad\x97");
        EXPECT_EQ(shadow.cell(0, c.wideAt).chars[0], U'\u5b57') << c.moveTo;
        EXPECT_EQ(shadow.cell(0, c.wideAt).width, 2);
        EXPECT_EQ(shadow.cell(0, c.wideAt + 1).width, 0);
        EXPECT_EQ(shadow.cell(0, c.blankAt).chars[0], 0u);
        EXPECT_EQ(shadow.cell(0, c.blankAt).width, 1);
    }
}

TEST(ShadowScreen, RepeatGivesTheLastCharacterAsWideAsItWasPrinted) {
    // Whatever became of the cell it was printed in.
    struct Case {
        const char* bytes;
        char32_t ch;
        int width;
    };
    const Case cases[] = {
        {"\xe6\xbc\xa2\x1b[1;1H\x1b[K\x1b[2;1H\x1b[2b", U'\u6f22', 2},   // its cell erased
        {"\xe6\xbc\xa2\x1b[2;1H\x1b[2b", U'\u6f22', 2},
        {"a\x1b[1;1H\x1b[K\x1b[2;1H\x1b[2b", U'a', 1},
        {"\xc3\xa9\x1b[1;1H\xe5\xad\x97\x1b[2;1H\x1b[2b", U'\u5b57', 2},   // the last printed, not the first
    };
    for (const Case& c : cases) {
        ShadowScreen shadow(rows, columns);
        shadow.feed(c.bytes);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shadow.cell(1, i * c.width).chars[0], c.ch) << testing::PrintToString(std::string(c.bytes));
            EXPECT_EQ(shadow.cell(1, i * c.width).width, c.width) << testing::PrintToString(std::string(c.bytes));
        }
        EXPECT_EQ(shadow.cursor().column, 2 * c.width);
    }
}

TEST(ShadowScreen, PensStayRightWhenTheStyleTableIsRenumbered) {
    // Renditions are numbered as they come; when the numbers run out they
    // are numbered anew from what the cells hold, and a pen set the same
    // way as before the renumbering must still be that pen.
    ShadowScreen shadow(rows, columns);
    const std::string boldRed = "\x1b[1;31m";
    // Three styles, two left in use, and the pen set again from the default.
    shadow.feed("\x1b[32mx\x1b[33my" + boldRed + "A\r\x1b[0m  \r\n" + boldRed + "\x1b[0m" + std::string(20, ' ') + "\r");
    char sgr[64];
    for (int n = 0; n < 70000; ++n) {   // past the 65535 numbers, each one gone when the next comes
        std::snprintf(sgr, sizeof sgr, "\x1b[38;2;%d;%d;%dmz\r", 100 + n % 150, 100 + n / 150 % 150, 100 + n / 22500);
        shadow.feed(sgr);
    }
    // A soft reset (DECSTR) takes the pen back to the default without SGR.
    shadow.feed("\x1b[!p\x1b[2;2H" + boldRed + "B\x1b[0m\x1b[1mC" + boldRed + "D" + "\x1b[0m" + boldRed + "E");
    for (int column : {1, 2, 3, 4}) {
        const Rendition& pen = shadow.cell(1, column).rendition;
        EXPECT_TRUE(pen.bold) << column;
        EXPECT_EQ(pen.foreground, (column == 2 ? Colour{} : Colour{1, 1, 0, 0, 0})) << column;
    }
    EXPECT_TRUE(shadow.cell(0, 2).rendition.bold);
    EXPECT_EQ(shadow.cell(0, 2).rendition.foreground, (Colour{1, 1, 0, 0, 0}));
}

TEST(ShadowScreen, WholeRunsGiveWhatTheByteStatesGive) {
    // The same bytes in one piece (the runs and sequences taken whole) and
    // a byte at a time (the parser's states alone), on the screens where
    // the two ways part: at the edges, in the modes that stop a run.
    struct Case {
        int height, width;
        std::string bytes;
    };
    const std::string wide = "\xe5\xa9\xa7\xe5\xad\x97\xe6\xbc\xa2";   // three wide characters
    const Case cases[] = {
        {1, 1, "H" + wide},                                    // wider than the screen, after a wait to wrap
        {1, 2, "H" + wide},
        {3, 5, "ab" + wide + wide},                             // the last column left empty, then wrapping
        {3, 5, "\x1b[?7labcd" + wide + "\x1b[1;4H" + wide},     // no wrapping
        {2, 8, "abcdef\x1b[1;2H\x1b[4h" + wide + "\x1b[4l"},     // insert mode
        {2, 8, "\x1b*0\x1bN" + wide + "a" + wide},                 // a single shift waiting
        {2, 8, "a\xe2\x80\x8d" + wide + "b"},                     // a joiner waiting
        {2, 8, wide + "\x1b[1;2H" + wide + "\x1b[1;1H\x1b[2b"},    // over halves, then repeated
        {2, 8, "\x1b[1;31mA\x1b[0mB\x1b[1;31mC\x1b[22mD\x1b[1;31mE\x1b[m" + std::string(20, ' ')},   // SGR again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ShadowScreen whole(c.height, c.width), bytewise(c.height, c.width);
        whole.feed(c.bytes);
        for (char ch : c.bytes) bytewise.feed(std::string(1, ch));
        for (int r = 0; r < c.height; ++r)
            for (int col = 0; col < c.width; ++col) ASSERT_EQ(whole.cell(r, col), bytewise.cell(r, col)) << r << "," << col;
        const ShadowCursor a = whole.cursor(), b = bytewise.cursor();
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.column, b.column);
        EXPECT_EQ(a.waitsToWrap, b.waitsToWrap);
    }
}

TEST(ShadowScreen, AResetOnTheAlternateScreenGoesBackToTheNormalOne) {
    // What comes after the reset is on the normal screen: the alternate one,
    // entered and left again, takes none of it.
    for (const char* enter : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"}) {
        ShadowScreen shadow(rows, columns);
        shadow.feed(std::string(enter) + "A\x1b" "cB");
        EXPECT_FALSE(shadow.altScreen()) << enter;
        shadow.feed("\x1b[?1049hC\x1b[?1049l");
        EXPECT_EQ(shadow.cell(0, 0).chars[0], U'B') << enter;
        EXPECT_EQ(shadow.cell(0, 1).chars[0], 0u) << enter;
    }
}

TEST(ShadowScreen, AnyBytesFromTheProgramAreTakenAndRendered) {
    // Random output, with escape-sequence pieces to reach deep into the
    // parser, resizes in between, and the overlay rendered over the result.
    std::mt19937 random(7);
    const std::string pieces[] = {"\x1b[", "\x1b]", "\x1b(0", ";", "?", "1049h", "r", "L", "M", "@", "P", "X",
                                  "\xe6\xbc\xa2", "\xcc\x81", "\r\n", "\x1b[?6h", "\x1b[4h", "38;2;", "\x1b#8"};
    for (int round = 0; round < 40; ++round) {
        ShadowScreen shadow(rows, columns);
        std::string bytes;
        for (int i = 0; i < 2000; ++i) {
            if (random() % 3 == 0) bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            else bytes += char(random() % 256);
        }
        shadow.feed(bytes.substr(0, 1000));
        shadow.resize(int(1 + random() % 30), int(1 + random() % 90));
        shadow.feed(bytes.substr(1000));
        Overlay overlay;
        overlay.resize(80, 25);
        for (uint32_t offset = 0; offset < 80 * 25 * 2; offset += 1 + random() % 9) overlay.write(offset, uint8_t(random()));
        OverlayRenderer renderer;
        renderer.begin(shadow);
        ShadowScreen terminal(shadow.rows(), shadow.columns());
        terminal.feed(renderer.render(shadow, overlay));
        EXPECT_LT(shadow.cursor().row, shadow.rows());
        EXPECT_LT(shadow.cursor().column, shadow.columns());
    }
}

TEST(ShadowScreen, RandomStreamsMatchLibvtermsScreen) {
    // What both take the same way: text, combining characters,
    // cursor moves, erasing, editing, scrolling in and out of regions,
    // renditions and colours, tabs, the saved cursor, insert mode and the
    // alternate screen. What terminals do otherwise than libvterm has tests
    // of its own (the rules of each terminal), and the shadow takes
    // libvterm's choices here. Left out, where libvterm goes its own way:
    // scrolling regions (its CUU passes the top margin, its ICH and DCH do
    // nothing outside the region), wide characters (an erase of half of one
    // keeps it; after one at the right edge its cursor stands on the first
    // half), clearing every tab stop (its wait to wrap survives IL, and
    // EL 2 and ED 1, so a CR follows those). Those
    // have cases of their own. A saved cursor comes first: libvterm restores
    // a pen of black on black when none was saved, a fault of its own.
    const std::string pieces[] = {
        "abc", "0123456789", "xyz ", "\r\n", "\r", "\n", "\b", "\t", "\x1bM", "\x1b" "D", "\x1b" "E",
        "e\xcc\x81", "\xc3\xa9", "\x1b[H", "\x1b[5;7H", "\x1b[12;40H",
        "\x1b[2A", "\x1b[3B", "\x1b[4C", "\x1b[2D", "\x1b[9G", "\x1b[3d", "\x1b[K", "\x1b[1K", "\x1b[2K\r",
        "\x1b[J", "\x1b[1J\r", "\x1b[3X", "\x1b[2@", "\x1b[3P", "\x1b[2L", "\x1b[M", "\x1b[2S", "\x1b[T",
        "\x1b[1;31m", "\x1b[0m", "\x1b[m", "\x1b[4;7m", "\x1b[3;9;5m", "\x1b[44m",
        "\x1b[38;5;100m", "\x1b[48;2;10;20;30m", "\x1b[92;103m", "\x1b[22;24;27m", "\x1b[39;49m", "\x1b" "7",
        "\x1b" "8", "\x1b[4h", "\x1b[4l", "\x1b[?1049h", "\x1b[?1049l", "\x1bH", "\x1b[2J",
    };
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = "\x1b" "7";
        const int count = 5 + int(random() % 120);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        expectLikeReference(bytes, 8 + int(random() % 10), 10 + int(random() % 40));
        if (HasFatalFailure()) return;
    }
}
