// The dispatch table on every page, as the user sees it: which label flashes,
// which page follows, where the window goes; and the keys that read keys.
#include <cmath>
#include <cstring>

#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "tests/engine/calculator_fixture.h"

namespace {

struct FlashCase {
    const char* script;
    std::vector<std::string> flashes;   // reverse-video text of each flash
};

class Flashes : public Calculator, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(Flashes, KeyFlashesItsLabel) {
    ASSERT_TRUE(run(GetParam().script));
    EXPECT_EQ(seen.flashes, GetParam().flashes);
}

const FlashCase page0Cases[] = {
    {"Enter", {" E  N  T "}},
    {"*", {" * "}},
    {"+", {"    +    "}},
    {"-", {" - "}},
    {".", {" . "}},
    {"2 /", {" 2 ", " / "}},
    {"0 1 2 3 4 5 6 7 8 9", {"   0   ", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 8 ", " 9 "}},
    {"[ [ Ins Ins ] ] Del Del a s w z Home End PgUp PgDn", {}},
    {"Q A S W Z Esc Space 0x3B00 0x0000 0x4800", {}},   // not in the table
};
INSTANTIATE_TEST_SUITE_P(Page0, Flashes, ::testing::ValuesIn(page0Cases));

const FlashCase page1Cases[] = {
    {"[ Enter", {" D  E  G "}},   // the new unit
    {"[ *", {"X|Y"}},
    {"[ +", {" H  E  X "}},       // the new base
    {"[ - 3", {"FIX", " 3 "}},    // FIX on page 1, its digit on page 0
    {"[ .", {"X^2"}},
    {"[ /", {"CLX"}},
    {"[ 0", {" ROLL  "}},
    {"[ 1 [ 2 [ 3 [ 4 [ 5 [ 6", {}},                 // A..F in decimal
    {"[ 7 [ 7", {"EEX", "EEX"}},
    {"[ 8", {"CHS"}},
    {"[ 9", {" \xE3 "}},
    {"[ + [ 1 [ 2 [ 3 [ 4 [ 5 [ 6", {" H  E  X ", " A ", " B ", " C ", " D ", " E ", " F "}},
    {"[ + [ 7 [ 9 [ -", {" H  E  X "}},             // EEX, pi, FIX in hexadecimal
    {"[ + [ Enter [ + [ *", {" H  E  X ", " D  E  G ", " D  E  C ", "X|Y"}},
};
INSTANTIATE_TEST_SUITE_P(Page1, Flashes, ::testing::ValuesIn(page1Cases));

const FlashCase page2Cases[] = {
    {"1 ] Enter", {" 1 ", " L  O  G "}},
    {"1 ] *", {" 1 ", "Y^X"}},
    {"1 ] +", {" 1 ", " L  N  X "}},
    {"1 ] -", {" 1 ", "e^X"}},
    {"1 ] .", {" 1 ", "\xFBX "}},
    {"1 ] /", {" 1 ", "1/X"}},
    {"1 ] 0", {" 1 ", " 10^X  "}},
    {"1 ] 1 5", {" 1 ", "STO", " 5 "}},
    {"] 2 5", {"RCL", " 5 "}},
    {"] 3", {"LST"}},
    {"1 ] 4", {" 1 ", "ASN"}},
    {"1 ] 5", {" 1 ", "ACS"}},
    {"1 ] 6", {" 1 ", "ATN"}},
    {"] 7", {"SIN"}},
    {"] 8", {"COS"}},
    {"] 9", {"TAN"}},
    {"] 1 + ] 2 Q", {"STO", "RCL"}},   // a key that is not a digit is taken silently
    // Hexadecimal: LNX and 1/X flash without acting, the rest as in decimal
    // or not at all.
    {"[ + 1 ] + ] / ] - ] 4 ] 5 ] 6 ] 7 ] 8 ] 9",
     {" H  E  X ", " 1 ", " L  N  X ", "1/X"}},
    {"[ + 1 ] . ] Enter ] 0 ] *", {" H  E  X ", " 1 ", "\xFBX ", " L  O  G ", " 10^X  ", "Y^X"}},
    {"] Q", {}},
};
INSTANTIATE_TEST_SUITE_P(Page2, Flashes, ::testing::ValuesIn(page2Cases));

class Pages : public Calculator {};

// The label of the '/' key tells which page the face shows.
TEST_F(Pages, PageKeysToggle) {
    const struct {
        const char* script;
        Page page;
        const char* slashLabel;
    } cases[] = {
        {"", 0, " / "},       {"[", 1, "CLX"},      {"Ins", 1, "CLX"},
        {"]", 2, "1/X"},      {"Del", 2, "1/X"},    {"[ [", 0, " / "},
        {"] ]", 0, " / "},    {"[ ]", 2, "1/X"},    {"] [", 1, "CLX"},
        {"Ins Del Ins", 1, "CLX"},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(calc.page, c.page) << c.script;
        EXPECT_EQ(windowText(7, 5, 3), c.slashLabel) << c.script;
    }
}

// A page serves one key: the next pass shows page 0 again, whatever the key
// was, known or not. Page keys and edge keys do not count as that key.
TEST_F(Pages, OneKeyThenBackToPageZero) {
    const struct {
        const char* script;
        double x;
        double y;
    } cases[] = {
        {"5 [ 8 3", 3.0, -5.0},        // CHS, then a digit
        {"5 ] Q 3", 53.0, 0.0},        // an unknown key on page 2 does nothing
        {"5 [ 1 3", 53.0, 0.0},        // A in decimal: nothing, not even a lift
        {"5 [ [ 3", 53.0, 0.0},        // there and back
        {"5 [ Home 8", -5.0, 0.0},     // Home keeps page 1 in force: CHS
        {"5 ] z a 3", 0.0, 5.0},       // LST (of LAST X, 0) after two edge jumps
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(calc.x, c.x) << c.script;
        EXPECT_EQ(calc.y, c.y) << c.script;
    }
    SetUp();
    ASSERT_TRUE(run("[ * Q"));
    EXPECT_EQ(calc.page, 0);
    EXPECT_EQ(windowText(7, 5, 3), " / ");
}

// The page survives closing the calculator: the next pop-up starts on it.
TEST_F(Pages, PageSurvivesPopUp) {
    ASSERT_TRUE(run("] Pop"));
    EXPECT_EQ(calc.page, 2);
    EXPECT_EQ(windowText(7, 5, 3), "1/X");
    SetUp();
    ASSERT_TRUE(run("2 ] Pop ."));
    EXPECT_EQ(calc.x, std::sqrt(2.0));
    SetUp();
    ASSERT_TRUE(run("[ 8 Pop 2"));   // CHS, then on the next pop-up the page is still 1
    EXPECT_EQ(calc.x, -0.0);
    EXPECT_EQ(seen.flashes, (std::vector<std::string>{"CHS"}));
}

TEST_F(Pages, EdgeKeys) {
    const struct {
        const char* script;
        uint8_t col;
        uint8_t row;
    } cases[] = {
        {"", 59, 0},       {"a", 0, 0},        {"Home", 0, 0},     {"z", 59, 9},
        {"PgDn", 59, 9},   {"a z", 0, 9},      {"a z s", 59, 9},   {"a z End w", 59, 0},
        {"a PgUp", 0, 0},  {"A S W Z", 59, 0}, {"s s", 59, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(calc.windowCol, c.col) << c.script;
        EXPECT_EQ(calc.windowRow, c.row) << c.script;
        EXPECT_EQ(memory::windowSnapshot().windowCol, c.col) << c.script;
        EXPECT_EQ(windowText(0, 0, 1), "\xC9") << c.script;   // the face stands there
    }
}

// On a screen larger than 80 x 25 the edges lie further out.
TEST_F(Pages, EdgeKeysFollowTheScreenSize) {
    startOn(100, 30);
    ASSERT_TRUE(run("s z"));
    EXPECT_EQ(calc.windowCol, 79);
    EXPECT_EQ(calc.windowRow, 14);
    EXPECT_EQ(display(), "0.0000           ");
    ASSERT_TRUE(run("Pop a w"));
    EXPECT_EQ(calc.windowCol, 0);
    EXPECT_EQ(calc.windowRow, 0);
}

class MainLoop : public Calculator {};

// The flash comes first: while the 7 is reversed the display still shows the
// old X; then the digit goes in.
TEST_F(MainLoop, FlashBeforeDigitEntry) {
    ASSERT_TRUE(run("4 7"));
    ASSERT_EQ(seen.flashes, (std::vector<std::string>{" 4 ", " 7 "}));
    EXPECT_EQ(seen.displayDuringFlash[0], "0.0000           ");
    EXPECT_EQ(seen.displayDuringFlash[1], "4.0000           ");
    EXPECT_EQ(seen.xDuringFlash, (std::vector<double>{0.0, 4.0}));
    EXPECT_EQ(display(), "47.0000          ");
    EXPECT_EQ(memory::clockMs(), 500u);
    EXPECT_EQ(windowAttr(3, 7), attrNormal);   // the flash has ended
}

// Num Lock already off: the window opens and closes at once, and the screen
// and cursor are as they were.
TEST_F(MainLoop, NumLockOffAtOnce) {
    uint8_t* screen = memory::screen();
    for (uint32_t i = 0; i < 4000; ++i) screen[i] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> before(screen, screen + 4000);
    memory::setCursor({6, 7, 12, 34});
    memory::setNumLock(false);
    memory::setNumLockOffWhenEmpty(false);
    initVideo();
    {
        FloatTraps traps;
        mainLoop();
    }
    EXPECT_EQ(std::vector<uint8_t>(screen, screen + 4000), before);
    EXPECT_EQ(memory::cursor().row, 12);
    EXPECT_EQ(memory::cursor().column, 34);
    EXPECT_EQ(memory::cursor().startLine, 6);
    EXPECT_TRUE(memory::windowSnapshot().taken);
    EXPECT_EQ(display(), "0.0000           ");
}

// A program that keeps its own cursor below the screen: once the window has
// closed, the picture the user last saw is still the calculator's.
TEST_F(MainLoop, SnapshotEndsWhenTheWindowCloses) {
    memory::setCursor({0x20, 0, 25, 0});
    ASSERT_TRUE(run("5"));
    EXPECT_EQ(memory::cursor().row, 25);
    for (uint32_t i = 0; i < 4000; ++i) memory::screen()[i] = 'x';
    platform::numLockOn();
    EXPECT_EQ(display(), "5.0000           ");
}

// Several pop-ups leave the screen as each found it.
TEST_F(MainLoop, ScreenRestoredAfterEveryPopUp) {
    uint8_t* screen = memory::screen();
    for (uint32_t i = 0; i < 4000; ++i) screen[i] = uint8_t(i % 251);
    std::vector<uint8_t> before(screen, screen + 4000);
    ASSERT_TRUE(run("1 2 a z ] 7 Pop s 0 . 5 ] 1 3 [ ] Pop w [ Home 8"));
    EXPECT_EQ(std::vector<uint8_t>(screen, screen + 4000), before);
}

class PromptKeys : public Calculator {
protected:
    // The display field with the exponent echo in its last three cells.
    static std::string withEcho(const char* shown, const char* echo) {
        return std::string(shown).substr(0, 14) + echo;
    }
};

// The exponent typed so far stands over the last three display cells, from
// the first exponent key on.
TEST_F(PromptKeys, ExponentEcho) {
    const struct {
        const char* script;
        const char* echo;
    } cases[] = {{"2 [ 7 1", "  1"}, {"2 [ 7 1 2", " 12"}, {"2 [ 7 1 2 3", " 23"},
                 {"2 [ 7 5 [ 8", " -5"}, {"2 [ 7 [ 8", " -0"}, {"2 [ 7 4 +", "  4"},
                 {"2 [ 7 4 [", "  4"}};
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(seen.displayWhenKeysRanOut, withEcho("2.0000           ", c.echo)) << c.script;
    }
    SetUp();
    ASSERT_TRUE(run("2 [ 7"));
    EXPECT_EQ(seen.displayWhenKeysRanOut, "2.0000           ");
}

// FIX, STO and RCL show the digit labels (page 0) before they wait.
TEST_F(PromptKeys, WaitOnPageZero) {
    for (const char* script : {"[ -", "] 1", "] 2", "[ 7"}) {
        SetUp();
        ASSERT_TRUE(run(script)) << script;
        EXPECT_EQ(calc.page, 0) << script;
    }
    SetUp();
    ASSERT_TRUE(run("] 1 +"));
    EXPECT_EQ(calc.page, 0);
    EXPECT_EQ(windowText(7, 5, 3), " / ");
    for (double r : calc.storage) EXPECT_EQ(r, 0.0);
}

TEST_F(PromptKeys, FixChangesOnlyTheDisplay) {
    ASSERT_TRUE(run("2 . 5 Enter [ - 9"));
    EXPECT_EQ(calc.fixDigits, 9);
    EXPECT_EQ(display(), "2.500000000      ");
    EXPECT_EQ(calc.lastX, 0.0);
    ASSERT_TRUE(run("Pop [ - 0 1"));   // FIX leaves the lift to ENTER: 1 replaces X
    EXPECT_EQ(display(), "1                ");
    EXPECT_EQ(calc.y, 2.5);
}

}  // namespace
