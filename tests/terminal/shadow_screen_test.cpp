// The shadow screen against libvterm's own screen: the same bytes must give
// the same characters and renditions in every cell.
#include "platform/terminal/shadow_screen.h"
#include "platform/terminal/overlay_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

using namespace terminal;

namespace {

constexpr int rows = 12;
constexpr int columns = 40;

void discard(const char*, size_t, void*) {}

// libvterm's screen layer, the reference.
struct Reference {
    VTerm* vt = vterm_new(rows, columns);
    VTermScreen* screen;
    Reference() {
        vterm_set_utf8(vt, 1);
        vterm_output_set_callback(vt, discard, nullptr);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    ~Reference() { vterm_free(vt); }
    void feed(const std::string& s) { vterm_input_write(vt, s.data(), s.size()); }
};

void expectLikeReference(const std::string& bytes) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ShadowScreen shadow(rows, columns);
    Reference reference;
    shadow.feed(bytes);
    reference.feed(bytes);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            VTermScreenCell want;
            vterm_screen_get_cell(reference.screen, VTermPos{r, c}, &want);
            const Cell got = shadow.cell(r, c);
            if (want.chars[0] == uint32_t(-1)) {
                EXPECT_EQ(got.width, 0) << r << "," << c;
                continue;
            }
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(uint32_t(got.chars[i]), want.chars[i]) << r << "," << c << " char " << i;
                if (want.chars[i] == 0) break;
            }
            EXPECT_EQ(got.width, want.width) << r << "," << c;
            // Erasing keeps only the background colour (xterm and tmux);
            // libvterm keeps the whole pen.
            if (want.chars[0] != 0) {
                EXPECT_EQ(got.rendition.bold, bool(want.attrs.bold)) << r << "," << c;
                EXPECT_EQ(got.rendition.reverse, bool(want.attrs.reverse)) << r << "," << c;
                EXPECT_EQ(got.rendition.underline, want.attrs.underline) << r << "," << c;
            }
            const bool defaultBg = VTERM_COLOR_IS_DEFAULT_BG(&want.bg);
            EXPECT_EQ(got.rendition.background.kind == 0, defaultBg) << r << "," << c;
            if (!defaultBg && VTERM_COLOR_IS_INDEXED(&want.bg)) {
                EXPECT_EQ(got.rendition.background.index, want.bg.indexed.idx) << r << "," << c;
            }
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
