// The overlay renderer: only changed cells are sent, and a terminal fed its
// output shows the calculator while up and the shadow screen exactly after.
#include "platform/terminal/overlay_renderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace terminal;

namespace {

constexpr int rows = 25;
constexpr int columns = 80;

// A screen full of colour, wide characters, written and erased blanks.
const std::string fixture =
    "\x1b[1;31mRed bold\x1b[0m plain \x1b[44;33myellow on blue\x1b[0m\r\n"
    "\x1b[38;5;200mindexed\x1b[38;2;10;20;30m rgb\x1b[0m \xe6\xbc\xa2\xe5\xad\x97 wide\r\n"
    "\x1b[7mreverse\x1b[0m \x1b[4munder\x1b[0m \x1b[3mitalic\x1b[0m\r\n"
    "\x1b[42m\x1b[K\x1b[0m\r\n"
    "\x1b[10;60H\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97 end";

void writeCell(Overlay& overlay, int col, int row, uint8_t ch, uint8_t attr) {
    const uint32_t offset = uint32_t(row * overlay.columns() + col) * 2;
    overlay.write(offset, ch);
    overlay.write(offset + 1, attr);
}

void expectSameScreens(const ShadowScreen& a, const ShadowScreen& b) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << "row " << r << " column " << c;
}

struct Rig {
    ShadowScreen shadow{rows, columns};
    ShadowScreen terminal{rows, columns};   // what the real terminal shows
    Overlay overlay;
    OverlayRenderer renderer;

    Rig() {
        shadow.feed(fixture);
        terminal.feed(fixture);
        overlay.resize(columns, rows);
        renderer.begin(shadow);
    }
    std::string render() {
        const std::string out = renderer.render(shadow, overlay);
        terminal.feed(out);
        return out;
    }
};

// The whole shadow as the renderer sends it to a terminal that lost it, with
// nothing of the calculator over it.
std::string renderEverything(const ShadowScreen& shadow) {
    Overlay overlay;
    overlay.resize(shadow.columns(), shadow.rows());
    OverlayRenderer renderer;
    renderer.begin(shadow);
    renderer.invalidate();
    return renderer.render(shadow, overlay);
}

}  // namespace

TEST(OverlayRenderer, AttributesBecomeColours) {
    EXPECT_EQ(sgrForAttribute(7), "\x1b[0;37;40m");
    EXPECT_EQ(sgrForAttribute(112), "\x1b[0;30;47m");
    EXPECT_EQ(sgrForAttribute(0x1E), "\x1b[0;93;44m");   // yellow on blue
    Rendition r;
    r.bold = true;
    r.foreground = {2, 0, 1, 2, 3};
    r.background = {1, 200};
    EXPECT_EQ(sgrForRendition(r), "\x1b[0;1;38;2;1;2;3;48;5;200m");
}

TEST(OverlayRenderer, EveryRenditionComesBackAsItWasSet) {
    Rendition r;
    r.dim = r.conceal = r.overline = true;
    r.underline = 3;
    r.foreground = {3, 9};             // 38;5;9 stays 38;5;9, not 91
    r.background = {1, 9};             // 101 stays 101
    r.underlineColour = {2, 0, 4, 5, 6};
    EXPECT_EQ(sgrForRendition(r), "\x1b[0;2;4:3;8;53;38;5;9;101;58:2::4:5:6m");
    r = Rendition{};
    r.underline = 2;
    r.underlineColour = {3, 200};
    EXPECT_EQ(sgrForRendition(r), "\x1b[0;21;58:5:200m");

    // Through the shadow, under the window and back: every cell as it was,
    // hyperlinks included.
    const std::string line = "\x1b[2mdim\x1b[0m \x1b[8msecret\x1b[0m \x1b[53mover\x1b[0m \x1b[4:5;58:5:3mdash\x1b[0m "
                             "\x1b[38;5;9mnine\x1b[91mbright\x1b[0m \x1b]8;id=1;http://a/\x1b\\link\x1b]8;;\x1b\\ "
                             "\x1b]8;;http://b/\x07other\x1b]8;;\x07 plain";
    ShadowScreen shadow(rows, columns), terminal(rows, columns);
    shadow.feed(line);
    terminal.feed(line);
    Overlay overlay;
    overlay.resize(columns, rows);
    OverlayRenderer renderer;
    renderer.begin(shadow);
    for (int c = 0; c < columns; ++c) writeCell(overlay, c, 0, 0xDB, 7);
    terminal.feed(renderer.render(shadow, overlay));
    EXPECT_EQ(terminal.cell(0, 0).chars[0], U'\u2588');
    overlay.clear();
    terminal.feed(renderer.render(shadow, overlay));
    for (int c = 0; c < columns; ++c) {
        const Cell want = shadow.cell(0, c), got = terminal.cell(0, c);
        EXPECT_EQ(got.chars[0], want.chars[0]) << c;
        Rendition a = want.rendition, b = got.rendition;
        EXPECT_EQ(shadow.hyperlinkSequence(a.link), terminal.hyperlinkSequence(b.link)) << c;
        a.link = b.link = 0;
        EXPECT_EQ(a, b) << c;
    }
    EXPECT_TRUE(shadow.cell(0, 33).rendition.link != 0);   // "link" is linked
}

TEST(OverlayRenderer, CellsNeverWrittenComeBackErasedNotAsSpaces) {
    // Erased cells go back by ECH and EL, never as spaces a selection would
    // take; spaces the program wrote go back as spaces.
    ShadowScreen shadow(rows, columns), terminal(rows, columns);
    shadow.feed("ab   \x1b[10Gcd");
    terminal.feed("ab   \x1b[10Gcd");
    Overlay overlay;
    overlay.resize(columns, rows);
    OverlayRenderer renderer;
    renderer.begin(shadow);
    for (int c = 0; c < columns; ++c) writeCell(overlay, c, 0, 'x', 7);
    terminal.feed(renderer.render(shadow, overlay));
    overlay.clear();
    const std::string out = renderer.render(shadow, overlay);
    terminal.feed(out);
    EXPECT_NE(out.find("\x1b[4X"), std::string::npos) << out;   // columns 5..8
    EXPECT_NE(out.find("\x1b[K"), std::string::npos) << out;    // from column 11 on
    EXPECT_EQ(out.find("   ", out.find("ab   ") + 5), std::string::npos) << out;   // the written spaces alone
    EXPECT_EQ(terminal.cell(0, 3).chars[0], U' ');
    EXPECT_EQ(terminal.cell(0, 6).chars[0], 0u);
    EXPECT_EQ(terminal.cell(0, 20).chars[0], 0u);
}

TEST(OverlayRenderer, OnlyChangedCellsAreSent) {
    Rig rig;
    EXPECT_EQ(rig.render(), "");
    writeCell(rig.overlay, 70, 5, 0xC9, 7);
    EXPECT_EQ(rig.render(), "\x1b[6;71H\x1b[0;37;40m\xe2\x95\x94");
    EXPECT_EQ(rig.render(), "");
    writeCell(rig.overlay, 70, 5, 0xC9, 112);   // a flash: the same text, reversed
    EXPECT_EQ(rig.render(), "\x1b[6;71H\x1b[0;30;47m\xe2\x95\x94");
}

TEST(OverlayRenderer, TheTerminalShowsTheCalculatorThenTheShadowAgain) {
    Rig rig;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 21; ++c) writeCell(rig.overlay, c + 1, r, 0xBA, 7);
    rig.render();
    const Cell shown = rig.terminal.cell(3, 5);
    EXPECT_EQ(shown.chars[0], U'\u2551');   // code 0BAh
    EXPECT_EQ(shown.rendition.foreground, (Colour{1, 7}));
    EXPECT_EQ(shown.rendition.background, (Colour{1, 0}));
    EXPECT_EQ(rig.terminal.cell(1, 0), rig.shadow.cell(1, 0));   // beside the window
    rig.overlay.clear();
    rig.render();
    expectSameScreens(rig.terminal, rig.shadow);
}

TEST(OverlayRenderer, HalfCoveredWideCharactersComeBackWhole) {
    Rig rig;
    // Row 9 holds wide characters at columns 59-66; cover the second half
    // of the first and the first half of the third.
    writeCell(rig.overlay, 60, 9, 'X', 7);
    writeCell(rig.overlay, 63, 9, 'Y', 7);
    rig.render();
    EXPECT_EQ(rig.terminal.cell(9, 60).chars[0], U'X');
    EXPECT_EQ(rig.terminal.cell(9, 63).chars[0], U'Y');
    rig.overlay.clear();
    rig.render();
    expectSameScreens(rig.terminal, rig.shadow);
}

TEST(OverlayRenderer, AfterInvalidateEverythingIsSentAgain) {
    Rig rig;
    rig.terminal.feed("\x1b[2J\x1b[Hgarbage");   // the terminal lost its content
    rig.renderer.invalidate();
    rig.render();
    expectSameScreens(rig.terminal, rig.shadow);
}

TEST(OverlayRenderer, BlanksThatKeepMoreThanABackgroundComeBackInTheirRendition) {
    // The other half of a wide character written over keeps its rendition,
    // which an erase would not give: reversed, underlined, linked.
    const char* renditions[] = {"\x1b[7m", "\x1b[4;31m", "\x1b]8;;http://a/\x1b\\"};
    for (const char* r : renditions) {
        const std::string bytes = std::string(r) + "\xe6\xbc\xa2\x1b[0m\x1b]8;;\x1b\\\x1b[1;1Hx";
        ShadowScreen shadow(2, 4), terminal(2, 4);
        shadow.feed(bytes);
        terminal.feed("\x1b[2J");
        ASSERT_EQ(shadow.cell(0, 1).chars[0], 0u);
        terminal.feed(renderEverything(shadow));
        const Cell shown = terminal.cell(0, 1), want = shadow.cell(0, 1);
        EXPECT_EQ(shown.chars[0], U' ') << testing::PrintToString(bytes);
        EXPECT_EQ(shown.rendition.reverse, want.rendition.reverse) << testing::PrintToString(bytes);
        EXPECT_EQ(shown.rendition.underline, want.rendition.underline) << testing::PrintToString(bytes);
        EXPECT_EQ(shown.rendition.foreground, want.rendition.foreground) << testing::PrintToString(bytes);
        EXPECT_EQ(terminal.hyperlinkSequence(shown.rendition.link), shadow.hyperlinkSequence(want.rendition.link));
        EXPECT_EQ(terminal.cell(0, 2), shadow.cell(0, 2));   // erased cells stay erased
    }
}

TEST(OverlayRenderer, AfterInvalidateTheHyperlinkIsSetAgainToo) {
    // The program's pen links, no cell does; the terminal's pen may link to
    // anything (an alternate screen keeps it, a restored cursor sets it).
    for (const char* pen : {"\x1b]8;;http://a/\x1b\\", "\x1b]8;;http://a/\x1b\\\x1b]8;;\x1b\\"}) {
        ShadowScreen shadow(2, 4), terminal(2, 4);
        shadow.feed(std::string("ab\x1b]8;;http://b/\x1b\\cd\x1b]8;;\x1b\\") + pen);
        terminal.feed("\x1b]8;;http://b/\x1b\\");
        terminal.feed(renderEverything(shadow));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(terminal.hyperlinkSequence(terminal.cell(0, c).rendition.link),
                      shadow.hyperlinkSequence(shadow.cell(0, c).rendition.link))
                << "column " << c;
    }
}

TEST(Overlay, SavedBackgroundWrittenBackMarksCellsUnwritten) {
    Overlay overlay;
    overlay.resize(columns, rows);
    const uint32_t at = (3 * columns + 4) * 2;
    const uint8_t savedChar = overlay.read(at), savedAttr = overlay.read(at + 1);
    overlay.write(at, 0xCD);
    overlay.write(at + 1, 7);
    EXPECT_TRUE(overlay.written(4, 3));
    overlay.write(at, savedChar);
    overlay.write(at + 1, savedAttr);
    EXPECT_FALSE(overlay.written(4, 3));
}

TEST(Overlay, RelayoutKeepsTheWindowAtItsNewPlace) {
    Overlay overlay;
    overlay.resize(100, 30);
    writeCell(overlay, 79, 14, 'a', 7);          // window at 79,14: its top-left cell
    writeCell(overlay, 79 + 20, 14 + 15, 'z', 7);   // and its bottom-right one
    overlay.relayout(80, 25, 79, 14, 59, 9, 21, 16);
    EXPECT_EQ(overlay.columns(), 80);
    EXPECT_EQ(overlay.character(59, 9), 'a');
    EXPECT_EQ(overlay.character(79, 24), 'z');
    int written = 0;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) written += overlay.written(c, r);
    EXPECT_EQ(written, 2);
}
