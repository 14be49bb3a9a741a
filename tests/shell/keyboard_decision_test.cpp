// The handler decisions as tables: key watch and delivery, activation, idle.
#include "shell/keyboard_decision.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/shell/case_name.h"

namespace {

// "prefix=0 dir=1 moving=1": the stores in order, as one line.
std::string describe(const StepList& steps) {
    std::string text;
    for (uint8_t i = 0; i < steps.count; ++i) {
        const StepWrite& w = steps.writes[i];
        if (!text.empty()) text += ' ';
        switch (w.step) {
            case ShellStep::setMoving: text += "moving="; break;
            case ShellStep::setMoveDirection: text += "dir="; break;
            case ShellStep::setExtendedPrefix: text += "prefix="; break;
            case ShellStep::setBusy: text += "busy="; break;
            case ShellStep::setPopupPending: text += "pending="; break;
            case ShellStep::popUp: text += "popUp"; continue;
        }
        text += std::to_string(w.value);
    }
    return text;
}

struct WatchCase {
    const char* name;
    uint8_t busy, moving, prefix, byte;
    const char* stores;
    bool consume;
};

const WatchCase watchCases[] = {
    // Calculator down: moving forced off, every byte passed, prefix kept.
    {"down, I pressed", 0, 0, 0, 0x17, "moving=0", false},
    {"down, stale moving", 0, 1, 1, 0x48, "moving=0", false},
    {"down, E0", 0, 0, 0, 0xE0, "moving=0", false},
    // The four letters, pressed and released.
    {"I pressed", 1, 0, 0, 0x17, "prefix=0 dir=1 moving=1", true},
    {"J pressed", 1, 0, 0, 0x24, "prefix=0 dir=8 moving=1", true},
    {"K pressed", 1, 0, 0, 0x25, "prefix=0 dir=4 moving=1", true},
    {"M pressed", 1, 0, 0, 0x32, "prefix=0 dir=2 moving=1", true},
    {"I repeat", 1, 1, 0, 0x17, "prefix=0 dir=1 moving=1", true},
    {"I released", 1, 1, 0, 0x97, "prefix=0 moving=0 dir=0", false},
    {"M released", 1, 1, 0, 0xB2, "prefix=0 moving=0 dir=0", false},
    // Grey arrows after the prefix.
    {"E0 with nothing held", 1, 0, 0, 0xE0, "prefix=1", false},
    {"E0 while held", 1, 1, 0, 0xE0, "prefix=1", true},
    {"grey Up", 1, 0, 1, 0x48, "prefix=0 dir=1 moving=1", true},
    {"grey Left", 1, 0, 1, 0x4B, "prefix=0 dir=8 moving=1", true},
    {"grey Right", 1, 0, 1, 0x4D, "prefix=0 dir=4 moving=1", true},
    {"grey Down", 1, 0, 1, 0x50, "prefix=0 dir=2 moving=1", true},
    {"grey Up released", 1, 1, 1, 0xC8, "prefix=0 moving=0 dir=0", false},
    {"grey Down released", 1, 1, 1, 0xD0, "prefix=0 moving=0 dir=0", false},
    // Another grey key stops movement but keeps the direction.
    {"grey Enter", 1, 0, 1, 0x1C, "prefix=0 moving=0", false},
    {"grey Home while held", 1, 1, 1, 0x47, "prefix=0 moving=0", false},
    // Without the prefix the number pad is just keys.
    {"pad 8 (no prefix)", 1, 0, 0, 0x48, "", false},
    {"pad 8 released", 1, 0, 0, 0xC8, "", false},
    {"Num Lock make", 1, 0, 0, 0x45, "", false},
    {"digit while I held", 1, 1, 0, 0x08, "", true},
    {"digit release while held", 1, 1, 0, 0x88, "", true},
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchTable : public testing::TestWithParam<WatchCase> {};

TEST_P(WatchTable, StoresInOrderAndDelivery) {
    const WatchCase& c = GetParam();
    const KeyWatch watch = watchKey({c.busy, c.moving, c.prefix}, c.byte);
    EXPECT_EQ(describe(watch.steps), c.stores);
    EXPECT_EQ(watch.consume, c.consume);
}

INSTANTIATE_TEST_SUITE_P(KeyWatch, WatchTable, testing::ValuesIn(watchCases), caseName<WatchCase>);

// The key watch as the handler runs it, byte after byte, for the sequences a
// real keyboard sends: which bytes are consumed.
std::string consumedOf(std::initializer_list<uint8_t> bytes) {
    uint8_t moving = 0, prefix = 0, direction = 0;
    std::string consumed;
    char hex[4];
    for (uint8_t byte : bytes) {
        const KeyWatch watch = watchKey({1, moving, prefix}, byte);
        for (uint8_t i = 0; i < watch.steps.count; ++i) {
            const StepWrite& w = watch.steps.writes[i];
            if (w.step == ShellStep::setMoving) moving = w.value;
            if (w.step == ShellStep::setExtendedPrefix) prefix = w.value;
            if (w.step == ShellStep::setMoveDirection) direction = w.value;
        }
        EXPECT_EQ(watch.consume, moving != 0);
        if (watch.consume) {
            std::snprintf(hex, sizeof hex, "%02x ", byte);
            consumed += hex;
        }
    }
    EXPECT_EQ(moving, 0) << "movement left on";
    EXPECT_EQ(direction, 0) << "direction left set";
    return consumed;
}

TEST(KeyWatchSequence, HeldIConsumesRepeatsAndReleasePasses) {
    EXPECT_EQ(consumedOf({0x17, 0x17, 0x17, 0x97}), "17 17 17 ");
}

TEST(KeyWatchSequence, GreyUpPressRepeatRelease) {
    // E0 goes on (nothing held yet); the repeat's E0 and the release's E0
    // are taken while held; the release itself goes on.
    EXPECT_EQ(consumedOf({0xE0, 0x48, 0xE0, 0x48, 0xE0, 0xC8}), "48 e0 48 e0 ");
}

TEST(KeyWatchSequence, DigitTypedWhileIHeldNeverReachesBios) {
    EXPECT_EQ(consumedOf({0x17, 0x08, 0x88, 0x17, 0x97}), "17 08 88 17 ");
}

// The activation table: (busy, Num Lock, InDOS) -> stores and pop-up.
struct ActivationCase {
    uint8_t busy;
    bool numLock, inDos;
    const char* steps;
};

TEST(Activation, StateTable) {
    const ActivationCase cases[] = {
        {0, true, false, "busy=1 pending=0 popUp busy=0"},   // idle/pending -> up
        {0, true, true, "busy=1 pending=1 busy=0"},          // idle/pending -> pending
        {0, false, false, ""},                               // Num Lock off: stays
        {0, false, true, ""},
        {1, true, false, ""},                                // up: no second pop-up
        {1, true, true, ""},
        {1, false, false, ""},
    };
    for (const ActivationCase& c : cases)
        EXPECT_EQ(describe(activate(c.busy, c.numLock, c.inDos)), c.steps)
            << "busy " << int(c.busy) << " numLock " << c.numLock << " inDos " << c.inDos;
}

TEST(IdleCall, ServesOnlyAPendingRequest) {
    EXPECT_EQ(describe(serveIdle(1)), "pending=0 busy=1 popUp busy=0");
    EXPECT_EQ(describe(serveIdle(0)), "");
}

}  // namespace
