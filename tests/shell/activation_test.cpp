// Activation end to end: scan codes through the keyboard handler, the
// in-memory BIOS and the calculator.
#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/handlers.h"
#include "shell/pop_up.h"
#include "tests/shell/case_name.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The display field of the last screen seen with the window up.
std::string lastDisplay() {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    std::string text;
    // An empty string when no window was ever seen, so a comparison with a 17-character display
    // fails instead of reading cells that were never copied.
    if (!shot.taken) return text;
    // Each cell takes two bytes, the character first, hence the * 2. The field starts two rows
    // down and two columns in: with the window at row 0, column 59 of 80 columns, its first
    // character is at ((0 + 2) * 80 + 59 + 2) * 2 = 442.
    for (int i = 0; i < 17; ++i)
        text += char(shot.cells[((shot.windowRow + 2) * shot.columns + shot.windowCol + 2 + i) * 2]);
    return text;
}

using PopUp = ShellTest;

TEST_F(PopUp, NumLockOpensOverThePatternAndClosesLeavingItAsItWas) {
    // 45 is Num Lock pressed and c5 its release (45h with bit 7 set). The pass between gives the
    // main loop a turn with the window up before the second press closes it.
    runScript("45 c5 pass 45 c5");
    EXPECT_EQ(calculatorRuns, 1);
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.cells[(0 * 80 + 59) * 2], 0xC9) << "face corner drawn at the window's place";
    EXPECT_EQ(lastDisplay(), "0.0000           ");
    EXPECT_TRUE(screenAsBefore());
    EXPECT_TRUE(cursorAsBefore());
    EXPECT_FALSE(platform::numLockOn());
    EXPECT_FALSE(scan::scriptRanOut());
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(scan::consumedBytes().empty());
}

TEST_F(PopUp, KeystrokesWithNumLockOffOnlyReachTheBios) {
    runScript("1e 9e 17 97 e0 48 e0 c8 02 82");
    EXPECT_EQ(calculatorRuns, 0);
    EXPECT_TRUE(scan::consumedBytes().empty());
    EXPECT_EQ(calc.moving, 0);
    // Only the presses queue a key; the releases and the E0 prefixes add none.
    EXPECT_EQ(memory::keysQueued(), 4u);   // a, i, Up, 1
}

struct TypingCase {
    const char* name;
    const char* keys;   // typed between Num Lock on and Num Lock off
    double x;
    // All 17 characters of the field, padded with spaces, as lastDisplay() returns them.
    const char* display;
};

// Each key is followed by a pass, so that the calculator takes it before the next one arrives. The
// results are in reverse Polish order: 10.7 Enter 2 + gives 12.7, and a lone 5 followed by - gives
// 0 - 5 = -5.
const TypingCase typingCases[] = {
    // pad 1 0 . 7, grey Enter, pad 2, pad +
    {"pad digits, grey Enter, pad plus",
     "4f cf pass 52 d2 pass 53 d3 pass 47 c7 pass e0 1c e0 9c pass 50 d0 pass 4e ce", 12.7,
     "12.7000          "},
    // pad 9, Enter, pad 4, pad *
    {"pad star", "49 c9 pass 1c 9c pass 4b cb pass 37 b7", 36, "36.0000          "},
    // pad 6, Enter, pad 2, grey /
    {"grey slash", "4d cd pass 1c 9c pass 50 d0 pass e0 35 e0 b5", 3, "3.0000           "},
    // pad 5, pad -
    {"pad minus", "4c cc pass 4a ca", -5, "-5.0000          "},
    // pad 4, Shift + pad 0 (Insert: page 1), pad 8 (CHS there)
    {"shift pad 0 is Insert", "4b cb pass 2a 52 d2 aa pass 48 c8", -4, "-4.0000          "},
    // main-keyboard 2, Enter, 3, Shift + '=' ('+')
    {"main keyboard", "03 83 pass 1c 9c pass 04 84 pass 2a 0d 8d aa", 5, "5.0000           "},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public ShellTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, ReachesTheDisplay) {
    const TypingCase& c = GetParam();
    // The pass before the closing Num Lock lets the last key be taken and shown while the window
    // is still up.
    runScript((std::string("45 c5 pass ") + c.keys + " pass 45 c5").c_str());
    EXPECT_DOUBLE_EQ(calc.x, c.x);
    EXPECT_EQ(lastDisplay(), c.display);
    EXPECT_EQ(memory::keysQueued(), 0u) << "every key was taken before the close";
    EXPECT_TRUE(screenAsBefore());
    EXPECT_FALSE(scan::scriptRanOut());
}

INSTANTIATE_TEST_SUITE_P(NumberPad, Typing, testing::ValuesIn(typingCases), caseName<TypingCase>);

TEST_F(PopUp, ShiftPadSevenIsHomeAndMovesTheWindowLeft) {
    // Shift (2a, released by aa) reverses Num Lock for the pad, so 47 arrives as Home and not as
    // the digit 7.
    runScript("45 c5 pass 2a 47 c7 aa pass 45 c5");
    EXPECT_EQ(calc.windowCol, 0);
    EXPECT_TRUE(screenAsBefore());
}

using Movement = ShellTest;

TEST_F(Movement, HeldIMovesOneCellPerPassAndItsBytesAreTaken) {
    // Starts lower down, as the window would otherwise be at row 0 with no room to move up.
    calc.windowRow = 9;
    // I pressed, two repeats, released; then a pass with nothing held.
    runScript("45 c5 pass 17 pass 17 pass 17 pass 97 pass pass 45 c5");
    EXPECT_EQ(calc.windowRow, 6);
    EXPECT_EQ(calc.windowCol, 59);
    // The release 97h is missing here because it goes on to the BIOS, as a movement key's release
    // must.
    EXPECT_EQ(scan::consumedBytes(), (std::vector<uint8_t>{0x17, 0x17, 0x17}));
    EXPECT_EQ(calc.moving, 0);
    EXPECT_EQ(calc.moveDirection, 0);
    EXPECT_EQ(lastDisplay(), "0.0000           ") << "no 'i' reached the calculator";
    EXPECT_TRUE(screenAsBefore());
    EXPECT_TRUE(cursorAsBefore());
}

TEST_F(Movement, GreyArrowTakesItsRepeatsAndTheReleasePrefix) {
    calc.windowRow = 9;
    runScript("45 c5 pass e0 48 pass e0 48 pass e0 c8 pass 45 c5");
    EXPECT_EQ(calc.windowRow, 7);
    // The first E0 is passed on, since no movement has begun when it arrives. Later prefixes come
    // while the arrow is held and are taken, but the release C8h itself reaches the BIOS.
    EXPECT_EQ(scan::consumedBytes(), (std::vector<uint8_t>{0x48, 0xE0, 0x48, 0xE0}));
    EXPECT_TRUE(screenAsBefore());
}

TEST_F(Movement, DigitTypedWhileIHeldNeverReachesTheCalculator) {
    calc.windowRow = 9;
    runScript("45 c5 pass 17 pass 47 c7 pass 97 pass 45 c5");
    EXPECT_DOUBLE_EQ(calc.x, 0.0);
    EXPECT_EQ(scan::consumedBytes(), (std::vector<uint8_t>{0x17, 0x47, 0xC7}));
    EXPECT_EQ(calc.windowRow, 7);
}

TEST_F(Movement, NumLockOffWhileHeldIsTakenTooSoTheCalculatorStaysUp) {
    // Had the BIOS seen the first 45 after K went down, Num Lock would have gone off and closed
    // the calculator, and the last pair would have opened it a second time.
    runScript("45 c5 pass 25 pass 45 c5 pass a5 pass 45 c5");
    EXPECT_EQ(scan::consumedBytes(), (std::vector<uint8_t>{0x25, 0x45, 0xC5}));
    EXPECT_FALSE(scan::scriptRanOut()) << "the second Num Lock closed it";
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_TRUE(screenAsBefore());
}

using Pending = ShellTest;

TEST_F(Pending, RequestWhileInDosWaitsForTheIdleCall) {
    runScript("indos=1 45 c5");
    EXPECT_EQ(calculatorRuns, 0);
    EXPECT_EQ(calc.popupPending, 1);
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(screenAsBefore());

    // Set before the idle call, because the calculator runs inside that call and takes its input
    // from this script. InDOS is not cleared first: an idle call serves the request even so.
    ASSERT_TRUE(scan::setScript("pass 45 c5"));   // what arrives once it is up
    scan::idleCall();
    EXPECT_EQ(scan::previousIdleCalls(), 1u);
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_EQ(calc.popupPending, 0);
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(screenAsBefore());
}

// The previous INT 28h handler runs first: the calculator that the idle call
// then pops up finds it already called (its key flash records the count).
unsigned chainedDuringFlash = 0;
void recordChainedCalls(uint16_t) { chainedDuringFlash = scan::previousIdleCalls(); }

TEST_F(Pending, IdleCallChainsBeforeServingTheRequest) {
    runScript("indos=1 45 c5 indos=0");
    ASSERT_TRUE(scan::setScript("pass 47 c7 pass 45 c5"));
    // A value the count cannot reach here, so the test also fails if the hook never runs.
    chainedDuringFlash = 99;
    memory::setPauseHook(recordChainedCalls);
    scan::idleCall();
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_EQ(chainedDuringFlash, 1u) << "the previous handler had not run when the calculator was up";
    EXPECT_EQ(scan::previousIdleCalls(), 1u);
}

TEST_F(Pending, StaysPendingWhileDosIsBusyAtTheNextKeystroke) {
    // The later keystroke is another chance to serve the request, but InDOS is still set, so the
    // request is kept.
    runScript("indos=1 45 c5 1e 9e");
    EXPECT_EQ(calculatorRuns, 0);
    EXPECT_EQ(calc.popupPending, 1);
}

TEST_F(Pending, NextKeystrokeThatFindsDosFreePopsUpAndReachesTheCalculator) {
    runScript("indos=1 45 c5 indos=0 4b cb pass 45 c5");
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_EQ(calc.popupPending, 0);
    EXPECT_DOUBLE_EQ(calc.x, 4.0) << "pad 4 went to the BIOS before the pop-up";
}

TEST_F(Pending, ServedAfterNumLockWentOffOpensAndClosesAtOnce) {
    runScript("indos=1 45 c5 45 c5 idle");
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_TRUE(memory::windowSnapshot().taken) << "the window did open";
    EXPECT_FALSE(scan::scriptRanOut());
    EXPECT_EQ(calc.popupPending, 0);
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(screenAsBefore());
    EXPECT_TRUE(cursorAsBefore());
}

TEST_F(Pending, IdleCallWithNothingPendingOnlyChains) {
    // Num Lock being on is not a request in itself; without a pending one the idle calls must not
    // open the window.
    memory::setNumLock(true);
    runScript("idle idle");
    EXPECT_EQ(scan::previousIdleCalls(), 2u);
    EXPECT_EQ(calculatorRuns, 0);
}

TEST_F(PopUp, NoSecondPopUpWhileUp) {
    // Num Lock off and on again within one poll: the main loop never sees it
    // off, and the nested keyboard interrupts find `busy` set.
    runScript("45 c5 pass 45 c5 45 c5 pass pass 45 c5");
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_EQ(calc.busy, 0);
    EXPECT_FALSE(scan::scriptRanOut());
}

TEST_F(PopUp, ScriptRunningOutClosesTheCalculator) {
    runScript("45 c5 pass 47 c7");
    EXPECT_TRUE(scan::scriptRanOut());
    EXPECT_DOUBLE_EQ(calc.x, 7.0);
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(screenAsBefore());
}

TEST_F(PopUp, StateCarriesOverToTheNextPopUp) {
    runScript("45 c5 pass 47 c7 pass 45 c5 pass 45 c5 pass 1c 9c pass 4e ce pass 45 c5");
    EXPECT_EQ(calculatorRuns, 2);
    // The 7 typed in the first pop-up is still in x; Enter copies it up the stack and + gives 7 +
    // 7 = 14.
    EXPECT_DOUBLE_EQ(calc.x, 14.0) << "7 Enter + in the second pop-up";
}

}  // namespace

namespace {

// Keys the calculator waits for (FIX, STO, RCL, an error report, or EEX,
// which only page 1 '7' ends) that the random script never typed: '[' and
// '7', and the run is over.
void typeEndingKeysAndStop() {
    memory::pushKey(0x1A5B);
    memory::pushKey(0x0837);
    memory::setNumLock(false);
}

std::string randomScript(std::mt19937& random) {
    // Bytes that reach the interesting states often, and any byte sometimes.
    static const char* const tokens[] = {
        "45", "c5", "17", "97", "24", "a4", "e0", "48", "c8", "50", "d0", "2a", "aa", "52", "53",
        "47", "c7", "4f", "4e", "4a", "37", "1c", "1e", "1f", "11", "2c", "1a", "1b", "0c",
        "pass", "pass", "pass", "idle", "indos=1", "indos=0", "mode=1", "mode=3", "mode=7",
    };
    const size_t tokenCount = sizeof tokens / sizeof tokens[0];
    std::string script;
    // From 1 to 200 tokens, so a script is never empty.
    const int length = 1 + int(random() % 200);
    char hex[4];
    for (int i = 0; i < length; ++i) {
        // One token in eight is an arbitrary byte. Plain remainders of mt19937, whose sequence the
        // standard fixes, give the same scripts with any library, which the standard distributions
        // would not.
        if (random() % 8 == 0) {
            std::snprintf(hex, sizeof hex, "%02x", unsigned(random() % 256));
            script += hex;
        } else {
            script += tokens[random() % tokenCount];
        }
        script += ' ';
    }
    return script;
}

using RandomScripts = ShellTest;

TEST_F(RandomScripts, LeaveEveryCellAndTheCursorAsFound) {
    // The fixed seed makes every run of the test use the same scripts.
    std::mt19937 random(1234);
    unsigned popUps = 0, consumed = 0, refusals = 0;
    for (int run = 0; run < 300; ++run) {
        // Called by hand to give each script a fresh start. GoogleTest also calls SetUp and
        // TearDown around the whole test, so both must bear being repeated.
        SetUp();
        // Copied after SetUp and before the script runs. Scripts can switch to mode 7, whose text
        // is in the mono segment, so that memory is compared as well.
        const std::vector<uint8_t> mono(memory::screen(memory::monoSegment),
                                        memory::screen(memory::monoSegment) + memory::screenBytes());
        memory::setStarvedHandler(typeEndingKeysAndStop);
        const std::string script = randomScript(random);
        runScript(script.c_str());
        // Adds the script's text to any failure reported below, so that it can be replayed.
        SCOPED_TRACE(script);
        EXPECT_EQ(calc.busy, 0);
        EXPECT_TRUE(screenAsBefore());
        EXPECT_EQ(std::vector<uint8_t>(memory::screen(memory::monoSegment),
                                       memory::screen(memory::monoSegment) + memory::screenBytes()),
                  mono);
        EXPECT_TRUE(cursorAsBefore());
        TearDown();
        if (HasFailure()) break;
        // These counts are read after TearDown, which must therefore leave them standing.
        popUps += calculatorRuns;
        consumed += unsigned(scan::consumedBytes().size());
        refusals += unsigned(memory::tones().size());
    }
    // The scripts did reach the states that matter.
    EXPECT_GT(popUps, 100u);
    EXPECT_GT(consumed, 100u);
    EXPECT_GT(refusals, 10u);
}

}  // namespace
