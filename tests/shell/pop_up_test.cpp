// The pop-up entry's mode check and refusal tones, and the installation
// sequence with its console text.
#include <cstring>
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/install.h"
#include "shell/pop_up.h"
#include "tests/shell/shell_fixture.h"

namespace {

using Refusal = ShellTest;

std::vector<std::string> toneText() {
    std::vector<std::string> text;
    for (const memory::ToneEvent& tone : memory::tones())
        text.push_back(std::to_string(tone.hz) + "@" + std::to_string(tone.atMs));
    return text;
}

// CalcState as bytes, for "left alone" (the padding is zero in both copies:
// the record is only ever written field by field).
std::vector<uint8_t> calcBytes() {
    const auto* p = reinterpret_cast<const volatile uint8_t*>(&calc);
    return std::vector<uint8_t>(p, p + sizeof calc);
}

TEST_F(Refusal, ModeOneSoundsThreeRisingTonesAndTouchesNothing) {
    memory::setVideoMode(1);
    calc.x = 42.0;
    calc.page = 2;
    const std::vector<uint8_t> state = calcBytes();
    scan::deliverByte(0x45);
    EXPECT_EQ(toneText(), (std::vector<std::string>{"1000@0", "1250@150", "1500@300", "0@450"}));
    EXPECT_EQ(memory::clockMs(), 450u);
    EXPECT_EQ(calculatorRuns, 0);
    EXPECT_TRUE(screenAsBefore());
    EXPECT_TRUE(screenAsBefore(memory::monoSegment));
    EXPECT_TRUE(cursorAsBefore());
    EXPECT_EQ(calcBytes(), state);
    EXPECT_FALSE(memory::windowSnapshot().taken);
}

TEST_F(Refusal, SoundsAgainAtTheNextKeystrokeButNotForOneDuringTheTones) {
    memory::setVideoMode(1);
    // The release of Num Lock arrives during the first tone: no second set.
    runScript("45 c5 pass pass");
    EXPECT_EQ(memory::tones().size(), 4u);
    // The next keystroke, a release too, tries again.
    scan::deliverByte(0x9E);
    EXPECT_EQ(toneText(), (std::vector<std::string>{"1000@0", "1250@150", "1500@300", "0@450",
                                                    "1000@450", "1250@600", "1500@750", "0@900"}));
    EXPECT_EQ(calc.busy, 0);
    EXPECT_TRUE(platform::numLockOn());
    // Num Lock off: silence.
    runScript("45 c5");
    EXPECT_EQ(memory::tones().size(), 8u);
}

struct ModeCase {
    uint8_t mode;
    bool runs;
};

TEST_F(Refusal, OnlyTheEightyColumnTextModesRunTheCalculator) {
    const ModeCase cases[] = {{0, false}, {1, false}, {2, true}, {3, true},
                              {4, false}, {6, false}, {7, true}, {0x13, false}};
    for (const ModeCase& c : cases) {
        SetUp();
        memory::setVideoMode(c.mode);
        runScript("45 c5 pass 45 c5");
        EXPECT_EQ(calculatorRuns, c.runs ? 1 : 0) << "mode " << int(c.mode);
        EXPECT_EQ(memory::tones().empty(), c.runs) << "mode " << int(c.mode);
    }
}

TEST_F(Refusal, ModeSevenDrawsInMonochromeMemory) {
    memory::setVideoMode(7);
    runScript("45 c5 pass 45 c5");
    EXPECT_EQ(memory::windowSnapshot().cells[59 * 2], 0xC9);
    EXPECT_TRUE(screenAsBefore(memory::monoSegment));
    EXPECT_TRUE(screenAsBefore(memory::colourSegment));
}

using Installation = ShellTest;

TEST_F(Installation, HooksBeforeTheBannerThenStaysResident) {
    install();
    EXPECT_EQ(memory::installLog(),
              (std::vector<std::string>{"recordOwnStack", "recordInDosFlag", "hookKeyboardInterrupt",
                                        "hookIdleInterrupt", "writeConsole", "writeConsole",
                                        "restoreStartupVectors", "stayResident"}));
    EXPECT_EQ(memory::console(),
              "Numlet Version 1.0 (c) 2026 The Numlet developers\n\n"
              "Numlet is loaded. Press Num Lock to activate.\n\n");
    EXPECT_EQ(calculatorRuns, 0);
}

TEST_F(Installation, NumLockAlreadyOnPopsUpAtTheNextKeyboardInterrupt) {
    memory::setNumLock(true);
    install();
    EXPECT_EQ(calculatorRuns, 0);
    runScript("2a pass aa pass 45 c5");   // Shift pressed: the first interrupt
    EXPECT_EQ(calculatorRuns, 1);
    EXPECT_FALSE(scan::scriptRanOut());
}

TEST_F(Installation, NumLockAlreadyOnWhileInDosWaitsForTheIdleCall) {
    memory::setNumLock(true);
    memory::setInDos(true);
    install();
    runScript("2a aa");
    EXPECT_EQ(calc.popupPending, 1);
    EXPECT_EQ(calculatorRuns, 0);
    ASSERT_TRUE(scan::setScript("pass 45 c5"));
    scan::idleCall();
    EXPECT_EQ(calculatorRuns, 1);
}

}  // namespace
