// numlet in a real kitty on an X server of its own: Num Lock opens and
// closes the calculator at a bash prompt, the number pad computes, Tab types
// the result; every key reaches a program through numlet exactly as it does
// without it, in each cursor-key and keypad mode and when the program pushes
// kitty flags of its own; and after numlet the terminal's flags are 0.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/terminal/x_terminal.h"

namespace {

const std::string numlet = NUMLET_PATH;
const std::string probe = PROBE_PATH;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Printable form of bytes, for failure messages.
std::string shown(const std::string& bytes) {
    std::string out;
    char hex[8];
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Letters, shifted letters, Ctrl and Alt combinations, the arrows, the
// keypad (raw keycodes: xdotool wraps keypad names in Num Lock presses),
// F1-F12 (F12 last: under numlet it is the hot key), the editing keys.
const std::vector<std::string> keyList = {
    "a", "z", "shift+a", "shift+1", "ctrl+b", "ctrl+e", "ctrl+i", "alt+x", "alt+shift+q", "ctrl+alt+f",
    "Up", "Down", "Left", "Right", "shift+Up", "ctrl+Left", "79", "81", "83", "88", "104", "106",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
    "Home", "End", "Prior", "Next", "Insert", "Delete", "BackSpace", "Tab", "shift+Tab", "Escape", "Return",
    "space", "ctrl+space", "ctrl+BackSpace", "alt+BackSpace"};

class RealKitty : public testing::Test {
protected:
    void SetUp() override {
        if (!XTerminal::available(XTerminal::Kind::kitty)) GTEST_SKIP() << "kitty is not installed";
        char pattern[] = "/tmp/numlet-kitty-keys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!folder.empty()) runProgram({"rm", "-rf", folder});
    }
    std::string folder;
};

// Sends the key list to the probe that writes `file`, then Ctrl+D.
void typeKeys(XTerminal& t, const std::string& file) {
    ASSERT_TRUE(XTerminal::waitUntil([&] { return exists(file + ".ready"); })) << file;
    XTerminal::waitUntil([] { return false; }, 300);   // its modes reach the terminal
    // The modifiers pressed and let go once first: a fresh X server has
    // been seen to put Ctrl or Alt on the first keys typed into it.
    ASSERT_TRUE(t.key({"ctrl", "alt", "shift"}, 60));
    for (const std::string& key : keyList) ASSERT_TRUE(t.key({key}, 60)) << key;
    ASSERT_TRUE(t.key({"F12"}, 60));   // the hot key (the plain run gets it too)
    ASSERT_TRUE(t.key({"F12"}, 60));
    XTerminal::waitUntil([] { return false; }, 300);
    ASSERT_TRUE(t.key({"ctrl+d"}));
}

}  // namespace

// One kitty: the probe alone, then under numlet, then the flags after.
// The plain run's F12 presses reach the probe; numlet's are the hot key.
void compareThroughNumlet(const std::string& folder, const std::string& setup) {
    const std::string plain = folder + "/plain", through = folder + "/numlet", after = folder + "/after";
    XTerminal t(XTerminal::Kind::kitty, probe + " " + plain + " '" + setup + "'; " + numlet + " " + probe + " " +
                                            through + " '" + setup + "'; " + probe + " --query " + after +
                                            "; sleep 60");
    ASSERT_TRUE(t.ok()) << t.error();
    typeKeys(t, plain);
    typeKeys(t, through);
    ASSERT_TRUE(XTerminal::waitUntil([&] { return !fileText(after).empty(); })) << "no answer to CSI ? u";
    std::string expected = fileText(plain);
    const std::string f12 = "\x1b[24~\x1b[24~";
    ASSERT_GE(expected.size(), f12.size());
    ASSERT_EQ(expected.substr(expected.size() - f12.size()), f12) << shown(expected);
    expected.resize(expected.size() - f12.size());
    EXPECT_EQ(shown(fileText(through)), shown(expected)) << "setup " << setup;
    EXPECT_EQ(shown(fileText(after)), shown("\x1b[?0u"));
}

TEST_F(RealKitty, KeysReachAProgramAsWithoutNumlet) { compareThroughNumlet(folder, ""); }

TEST_F(RealKitty, KeysReachAProgramAsWithoutNumletInApplicationModes) {
    compareThroughNumlet(folder, "\\e[?1h\\e=");   // cursor keys and keypad
}

TEST_F(RealKitty, AProgramWithFlagsOfItsOwnGetsItsOwnForm) {
    compareThroughNumlet(folder, "\\e[>1u");   // disambiguate, as neovim asks
}

TEST_F(RealKitty, NumLockOpensAndClosesAtABashPromptAndTheNumberPadComputes) {
    const std::string result = folder + "/result";
    XTerminal t(XTerminal::Kind::kitty, numlet + " " + XTerminal::plainShell);
    ASSERT_TRUE(t.ok()) << t.error();
    ASSERT_TRUE(t.type("echo ready > " + folder + "/ready\n"));
    ASSERT_TRUE(XTerminal::waitUntil([&] { return exists(folder + "/ready"); }));
    const std::string before = t.waitForStillPicture();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(t.key({"Num_Lock"}));
    ASSERT_FALSE(t.waitForChangeFrom(before).empty()) << "Num Lock did not open the calculator";
    ASSERT_TRUE(t.key({"Num_Lock"}));
    EXPECT_EQ(t.waitForPicture(before), 0) << "Num Lock did not close it, or the screen changed";
    // 7 Enter 2 / on the number pad, then Tab types 3.5 at the prompt.
    ASSERT_TRUE(t.type("echo "));
    ASSERT_TRUE(t.key({"Num_Lock"}));
    ASSERT_TRUE(t.key({"79", "104", "88", "106"}, 300));
    ASSERT_TRUE(t.key({"Tab"}, 300));
    ASSERT_TRUE(t.type(" > " + result + "\n"));
    ASSERT_TRUE(XTerminal::waitUntil([&] { return fileText(result) == "3.5\n"; })) << shown(fileText(result));
}
