// Hot key names (what --hot-key and NUMLET_HOT_KEY take), the banner, and
// the command line.
#include "platform/terminal/command_line.h"
#include "platform/terminal/hot_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace terminal;

// Each accepted row gives the fields the name must parse to. Case is ignored, '+' and '-' both
// join, and modifiers come in any order but only once each. F12 also expects numLock true, because
// Num Lock stays active beside a function key; function 0 means Num Lock is the only hot key, and
// it takes no modifiers.
TEST(HotKey, NamesTakenAndRefused) {
    struct Case {
        const char* name;
        bool ok;
        uint8_t function;
        uint8_t modifiers;
        bool numLock;
    };
    const Case cases[] = {
        {"F12", true, 12, 0, true},
        {"f1", true, 1, 0, true},
        {"Shift+F5", true, 5, modShift, true},
        {"ctrl-alt-f10", true, 10, modCtrl | modAlt, true},
        {"alt+shift+ctrl+F11", true, 11, modCtrl | modAlt | modShift, true},
        {"numlock", true, 0, 0, true},
        {"NumLock", true, 0, 0, true},
        {"F13", false, 0, 0, false},
        {"F0", false, 0, 0, false},
        {"F05", false, 0, 0, false},
        {"shift+shift+F1", false, 0, 0, false},
        {"super+F1", false, 0, 0, false},
        {"shift+numlock", false, 0, 0, false},
        {"shift+", false, 0, 0, false},
        {"", false, 0, 0, false},
        {"F1 ", false, 0, 0, false},
        {"x", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Function 7 and numLock false match no accepted row, so a parse that returned true but
        // left either one untouched would fail below.
        HotKey key{7, 7, false};
        EXPECT_EQ(parseHotKey(c.name, key), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(key.function, c.function) << c.name;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.name;
        EXPECT_EQ(key.numLock, c.numLock) << c.name;
    }
}

TEST(HotKey, BannerNamesTheKeysThatWorkHere) {
    HotKey key;
    // A default HotKey is F12 plus Num Lock. The second argument says whether the terminal reports
    // Num Lock; with false the banner must not offer it.
    EXPECT_EQ(loadedLine(key, true), "Numlet is loaded. Press F12 or Num Lock to activate.\n\n");
    EXPECT_EQ(loadedLine(key, false), "Numlet is loaded. Press F12 to activate.\n\n");
    ASSERT_TRUE(parseHotKey("ctrl+shift+F3", key));
    EXPECT_EQ(activationKeys(key, true), "Ctrl+Shift+F3 or Num Lock");
    ASSERT_TRUE(parseHotKey("numlock", key));
    EXPECT_EQ(activationKeys(key, true), "Num Lock");
    // Where Num Lock is not reported, F12 stands in for it.
    EXPECT_EQ(activationKeys(key, false), "F12");
    // The fallback changes the key itself and not just the text: function 0 becomes 12.
    EXPECT_EQ(effectiveHotKey(key, false).function, 12);
}

// Exit status -1 means go on, 0 is help and 2 a refused command line. commandIndex is where the
// command starts in argv, or argc when there is none, as in {"numlet"} with 1. The option beats
// the variable: F3 wins over F4.
TEST(CommandLineOptions, OptionsBeforeTheCommandAndTheVariable) {
    struct Case {
        std::vector<std::string> args;
        const char* variable;
        int exitStatus;
        int commandIndex;
        uint8_t function;
        CopyChoice copy;
    };
    const Case cases[] = {
        {{"numlet"}, nullptr, -1, 1, 12, CopyChoice::automatic},
        {{"numlet", "vim", "--hot-key", "F1"}, nullptr, -1, 1, 12, CopyChoice::automatic},
        {{"numlet", "--hot-key", "F3", "--no-copy", "vim"}, "F4", -1, 4, 3, CopyChoice::off},
        {{"numlet", "--hot-key=alt+F9", "--copy"}, nullptr, -1, 3, 9, CopyChoice::on},
        {{"numlet", "--", "--hot-key"}, "F4", -1, 2, 4, CopyChoice::automatic},
        {{"numlet", "ls"}, "", -1, 1, 12, CopyChoice::automatic},   // empty: unset
        {{"numlet", "ls"}, "F44", 2, 0, 12, CopyChoice::automatic},
        {{"numlet", "--hot-key"}, nullptr, 2, 0, 12, CopyChoice::automatic},
        {{"numlet", "--hot-key="}, nullptr, 2, 0, 12, CopyChoice::automatic},
        {{"numlet", "--nope"}, nullptr, 2, 0, 12, CopyChoice::automatic},
        {{"numlet", "--help", "--nope"}, nullptr, 0, 0, 12, CopyChoice::automatic},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The pointers lead into the strings of c.args, which outlive argv.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const CommandLine line = parseCommandLine(int(c.args.size()), argv.data(), c.variable);
        const std::string what = c.args.back();
        EXPECT_EQ(line.exitStatus, c.exitStatus) << what;
        EXPECT_EQ(line.error.empty(), c.exitStatus != 2) << what;
        // Rows that end the program carry filler in the remaining columns, so those are compared
        // only for status -1.
        if (c.exitStatus >= 0) continue;
        EXPECT_EQ(line.commandIndex, c.commandIndex) << what;
        EXPECT_EQ(line.hotKey.function, c.function) << what;
        EXPECT_EQ(line.copy, c.copy) << what;
    }
}
