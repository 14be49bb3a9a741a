// The keystroke that closes the calculator: keys typed before it are the
// calculator's, keys after it the program's, and a prompt that waits for a
// key ends when Num Lock goes off.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/pop_up.h"
#include "tests/shell/case_name.h"
#include "tests/shell/shell_fixture.h"

namespace {

struct ClosingCase {
    const char* name;
    const char* script;   // from Num Lock off, calculator down
    double x;
    double y;
    double register1;          // what STO 1 left
    uint8_t fixDigits;
    uint8_t liftState;
    std::vector<uint16_t> left;   // BIOS words left for the program
    uint16_t popUps;
};

// Scan codes: 45 Num Lock; pad 4f 1, 50 2, 51 3, 47 7, 48 8, 52 0, 4e +,
// 4a -; 1a '[', 1b ']'. A byte run without `pass` arrives at once, faster
// than the calculator takes keys (each key flashes for a while).
const ClosingCase closingCases[] = {
    {"burst before Num Lock is all taken", "45 c5 4f cf 50 d0 51 d1 45 c5", 123, 0, 0, 4, 0, {}, 1},
    {"keys after Num Lock wait for the program", "45 c5 4f cf 50 d0 45 c5 51 d1 4f cf", 12, 0, 0, 4, 0,
     {0x5100, 0x4F00}, 1},
    {"burst into a prompt", "45 c5 pass 50 d0 pass 1b 9b pass 4f cf pass 4f cf 52 d2 45 c5", 0, 2, 2, 4, 0, {}, 1},
    // Each prompt with Num Lock switched off while it waits.
    {"exponent entry ends as its own key would", "45 c5 pass 50 d0 pass 1a 9a pass 47 c7 pass 4f cf pass 45 c5",
     20, 0, 0, 4, 1, {}, 1},
    {"exponent entry keeps a negative sign",
     "45 c5 pass 50 d0 pass 1a 9a pass 47 c7 pass 4f cf pass 1a 9a pass 48 c8 pass 45 c5", 0.2, 0, 0, 4, 1, {}, 1},
    {"STO stores nothing", "45 c5 pass 50 d0 pass 1b 9b pass 4f cf pass 45 c5", 2, 0, 0, 4, 0, {}, 1},
    {"RCL recalls nothing", "45 c5 pass 50 d0 pass 1b 9b pass 50 d0 pass 45 c5", 2, 0, 0, 4, 0, {}, 1},
    {"FIX changes nothing", "45 c5 pass 50 d0 pass 1a 9a pass 4a ca pass 45 c5", 2, 0, 0, 4, 0, {}, 1},
    {"error message is cleared", "45 c5 pass 52 d2 pass 1b 9b pass 4e ce pass 45 c5", 0, 0, 0, 4, 1, {}, 1},
    {"prompt leaves keys after Num Lock", "45 c5 pass 50 d0 pass 1b 9b pass 4f cf pass 45 c5 4f cf", 2, 0, 0, 4, 0,
     {0x4F00}, 1},
    // Num Lock off and on again before the prompt saw it: it goes on.
    {"Num Lock off and on at once keeps the prompt",
     "45 c5 pass 50 d0 pass 1a 9a pass 47 c7 pass 4f cf 45 c5 45 c5 pass 50 d0 pass 1a 9a pass 47 c7 pass 45 c5",
     2e12, 0, 0, 4, 1, {}, 1},
    // Num Lock off ends the exponent; on again is a new pop-up whose digit
    // starts a new number.
    {"Num Lock twice during exponent entry",
     "45 c5 pass 50 d0 pass 1a 9a pass 47 c7 pass 4f cf pass 45 c5 pass pass pass 45 c5 pass 51 d1 pass 45 c5", 3, 20, 0, 4, 0,
     {}, 2},
};

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

class ClosingKeystroke : public ShellTest, public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingKeystroke, TakesTheKeysBeforeItAndLeavesTheRest) {
    const ClosingCase& c = GetParam();
    runScript(c.script);
    EXPECT_EQ(calculatorRuns, c.popUps);
    EXPECT_DOUBLE_EQ(calc.x, c.x);
    EXPECT_DOUBLE_EQ(calc.y, c.y);
    EXPECT_DOUBLE_EQ(calc.storage[1], c.register1);
    EXPECT_EQ(calc.fixDigits, c.fixDigits);
    EXPECT_EQ(calc.liftState, c.liftState);
    EXPECT_EQ(memory::waitingKeys(), c.left);
    EXPECT_FALSE(platform::numLockOn());
    EXPECT_EQ(calc.busy, 0);
    EXPECT_FALSE(scan::scriptRanOut()) << "the script's own Num Lock closed it";
    EXPECT_TRUE(screenAsBefore());
    EXPECT_TRUE(cursorAsBefore());
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingKeystroke, testing::ValuesIn(closingCases), caseName<ClosingCase>);

// A pop-up that comes with Num Lock already off (asked for while DOS was
// busy, served at the idle call) takes none of the keys typed meanwhile.
TEST_F(ShellTest, PendingPopUpAfterNumLockOffTakesNoKeys) {
    runScript("indos=1 45 c5 4f cf 45 c5 indos=0 idle");
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_DOUBLE_EQ(calc.x, 0);
    EXPECT_EQ(memory::waitingKeys(), (std::vector<uint16_t>{0x4F31}));
    EXPECT_TRUE(screenAsBefore());
}

}  // namespace
