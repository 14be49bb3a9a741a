// Taking the terminal over and handing it back: after the calculator has
// drawn and been drawn away, the terminal takes whatever the program sends
// next exactly as the shadow screen does.
#include "platform/terminal/screen_handover.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/overlay_renderer.h"

using namespace terminal;

namespace {

constexpr int rows = 6;
constexpr int columns = 10;

// The program's output, the calculator up and down over it, then the
// program's next output; the terminal's cells against the shadow's.
void expectFollows(const std::string& before, const std::string& after, OuterTerminal outer = OuterTerminal::generic) {
    ShadowScreen shadow(rows, columns), terminal(rows, columns);
    shadow.setOuterTerminal(outer);
    terminal.setOuterTerminal(outer);
    shadow.feed(before);
    terminal.feed(before);
    Overlay overlay;
    overlay.resize(columns, rows);
    OverlayRenderer renderer;
    renderer.begin(shadow);
    terminal.feed(drawingState(shadow, false));
    for (int r = 0; r < rows; ++r)
        for (int c = 2; c < 7; ++c) {
            overlay.write(uint32_t(r * columns + c) * 2, 'k');
            overlay.write(uint32_t(r * columns + c) * 2 + 1, 0x1E);
        }
    terminal.feed(renderer.render(shadow, overlay));
    overlay.clear();
    terminal.feed(renderer.render(shadow, overlay));
    terminal.feed(stateFromShadow(shadow, false));
    EXPECT_EQ(terminal.cursor().row, shadow.cursor().row) << testing::PrintToString(before);
    EXPECT_EQ(terminal.cursor().column, shadow.cursor().column) << testing::PrintToString(before);
    EXPECT_EQ(terminal.cursor().waitsToWrap, shadow.cursor().waitsToWrap) << testing::PrintToString(before);
    shadow.feed(after);
    terminal.feed(after);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ASSERT_EQ(terminal.cell(r, c), shadow.cell(r, c))
                << "row " << r << " column " << c << " after " << testing::PrintToString(before + after);
}

}  // namespace

TEST(ScreenHandover, TheProgramsNextOutputLandsAsWithoutTheCalculator) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"hello", "x"},                                       // the cursor and the pen
        {"\x1b[31;1mred", "x\x1b[Ky"},
        {"0123456789", "x"},                                  // waiting to wrap at the edge
        {"012345678\xe6\xbc\xa2", "x"},                          // ... after a wide character
        {"\x1b[2;4r\x1b[?6h\x1b[3;8Habc", "x\x1b[1;1Hy"},       // ... in origin mode, in a region
        {"0123456789\x1b[?7l", "\x1b[?7hx"},                  // ... with autowrap turned off since
        {"0123456789", "\x1b[b"},                            // ... and REP after it
        {"\x1b(0", "lqk"},                                    // the character set
        {"\x1b)0\x0e", "lqk\x0f" "a"},                           // the shift
        {"\x1b+0\x1bO", "qq"},                                 // a single shift left waiting
        {"\x1b*0\x1b(0\x1bN\x00\r", "ii"},                       // ... through other controls
        {"\x1b[4habc\x1b[1;1H", "Z"},                         // insert mode
        {"\x1b]8;;http://a/\x1b\\li\x1b]8;;http://b/\x1b\\", "x"},   // the pen's hyperlink
    };
    for (const Case& c : cases) expectFollows(c.before, c.after);
}

TEST(ScreenHandover, AWaitToWrapOnACellErasedSinceComesBackWithASpace) {
    // tmux keeps the wait through a line feed, onto a blank line: the cell
    // is printed a space in its rendition (it shows the same), and the next
    // character wraps as it would have.
    ShadowScreen shadow(rows, columns), terminal(rows, columns);
    shadow.setOuterTerminal(OuterTerminal::tmux);
    terminal.setOuterTerminal(OuterTerminal::tmux);
    const std::string before = "0123456789\x1b[44m\n";
    shadow.feed(before);
    terminal.feed(before + drawingState(shadow, false) + "\x1b[1;1H\x1b[0mcalc");
    ASSERT_TRUE(shadow.cursor().waitsToWrap);
    terminal.feed(stateFromShadow(shadow, false));
    EXPECT_TRUE(terminal.cursor().waitsToWrap);
    EXPECT_EQ(terminal.cell(1, 9).chars[0], U' ');
    EXPECT_EQ(terminal.cell(1, 9).rendition, shadow.cell(1, 9).rendition);
    shadow.feed("x");
    terminal.feed("x");
    EXPECT_EQ(terminal.cursor().row, shadow.cursor().row);
    EXPECT_EQ(terminal.cell(2, 0), shadow.cell(2, 0));
}

TEST(ScreenHandover, AMarkInTheLastColumnIsDrawnWithItsCharacterWhateverAutowrap) {
    // With autowrap off the cursor never waits at the edge, and a mark
    // printed after the last column's character would be lost.
    ShadowScreen shadow(2, 4), terminal(2, 4);
    const std::string before = "abce\xcc\x81\x1b[2;1H\x1b[?7l";
    shadow.feed(before);
    terminal.feed(before + drawingState(shadow, false));
    Overlay overlay;
    overlay.resize(4, 2);
    OverlayRenderer renderer;
    renderer.begin(shadow);
    overlay.write(3 * 2, 'k');
    overlay.write(3 * 2 + 1, 7);
    terminal.feed(renderer.render(shadow, overlay));
    overlay.clear();
    terminal.feed(renderer.render(shadow, overlay) + stateFromShadow(shadow, false));
    EXPECT_EQ(terminal.cell(0, 3), shadow.cell(0, 3));
    EXPECT_FALSE(terminal.modes().autowrap);
}
