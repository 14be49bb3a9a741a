// numlet in real terminals, xterm and kitty, each on an X server of its own:
// the calculator pops up and closes again, and the window shows exactly the
// pixels it showed before.
#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/terminal/x_terminal.h"

namespace {

const std::string numlet = NUMLET_PATH;
const std::string fixture = FIXTURE_PATH;

class RealTerminal : public testing::TestWithParam<XTerminal::Kind> {
protected:
    void SetUp() override {
        if (!XTerminal::available(GetParam())) GTEST_SKIP() << XTerminal::name(GetParam()) << " is not installed";
    }
};

std::string kindName(const testing::TestParamInfo<XTerminal::Kind>& info) { return XTerminal::name(info.param); }

// Pops the calculator up and down; the screen must come back pixel for pixel.
void popUpAndClose(XTerminal& t, const std::string& before) {
    ASSERT_TRUE(t.key({"F12"}));
    const std::string up = t.waitForChangeFrom(before);
    ASSERT_FALSE(up.empty()) << "the calculator did not show";
    ASSERT_TRUE(t.key({"F12"}));
    EXPECT_EQ(t.waitForPicture(before), 0);
}

}  // namespace

TEST_P(RealTerminal, PopUpOverAShellPromptLeavesEveryPixel) {
    XTerminal t(GetParam(), numlet + " " + XTerminal::plainShell);
    ASSERT_TRUE(t.ok()) << t.error();
    const std::string done = t.directory() + "/done";
    ASSERT_FALSE(t.waitForStillPicture().empty());   // the prompt is there to type at
    ASSERT_TRUE(t.type("echo one; printf '\\033[1;31mred\\033[0m\\n'\n"));
    ASSERT_TRUE(t.type("touch " + done + "\n"));
    ASSERT_TRUE(XTerminal::waitUntil([&] { return std::ifstream(done).good(); }));
    const std::string before = t.waitForStillPicture();
    ASSERT_FALSE(before.empty());
    popUpAndClose(t, before);
}

TEST_P(RealTerminal, PopUpOverAColouredScreenLeavesEveryPixel) {
    XTerminal t(GetParam(), numlet + " " + fixture + " colours");
    ASSERT_TRUE(t.ok()) << t.error();
    const std::string before = t.waitForStillPicture();
    ASSERT_FALSE(before.empty());
    popUpAndClose(t, before);
}

TEST_P(RealTerminal, PopUpInsideAStringCutShortComes) {
    // kitty takes CAN into any string, xterm ends them on it: an OSC, then
    // a DCS in its data, each left unfinished when the hot key comes.
    XTerminal t(GetParam(), numlet + " sh -c \"stty -echo; printf 'READY\\n\\033]0;title'; read x; "
                                     "printf 'P\\033Pqxx'; read y; echo two; sleep 60\"");
    ASSERT_TRUE(t.ok()) << t.error();
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "OSC" : "DCS");
        const std::string before = t.waitForStillPicture();
        ASSERT_FALSE(before.empty());
        popUpAndClose(t, before);
        ASSERT_TRUE(t.key({"Return"}));
    }
}

TEST_P(RealTerminal, StoppedAndBroughtBackWithFgFromBash) {
    // In kitty numlet asks for the keyboard protocol: "fg" and Return reach
    // bash as text only once a stop has taken numlet's flags off.
    XTerminal t(GetParam(), XTerminal::plainShell);
    ASSERT_TRUE(t.ok()) << t.error();
    const std::string pidFile = t.directory() + "/pid", status = t.directory() + "/status";
    ASSERT_FALSE(t.waitForStillPicture().empty());
    ASSERT_TRUE(t.type("sh -c 'echo $$ > " + pidFile + "; exec " + numlet + " " + fixture + " full'\n"));
    std::string pid;
    ASSERT_TRUE(XTerminal::waitUntil([&] { return bool(std::ifstream(pidFile) >> pid); }));
    const std::string before = t.waitForStillPicture(20000, 600);
    ASSERT_FALSE(before.empty());
    for (bool up : {false, true}) {
        SCOPED_TRACE(up ? "calculator up" : "calculator down");
        std::string shown = before;
        if (up) {
            ASSERT_TRUE(t.key({"F12"}));
            shown = t.waitForChangeFrom(before);
            ASSERT_FALSE(shown.empty()) << "the calculator did not show";
        }
        ASSERT_EQ(kill(std::stoi(pid), SIGTSTP), 0);
        ASSERT_FALSE(t.waitForChangeFrom(shown).empty()) << "bash did not take the screen";
        ASSERT_TRUE(t.type("fg\n"));
        EXPECT_EQ(t.waitForPicture(shown), 0) << "fg did not bring it back";
        if (up) {
            ASSERT_TRUE(t.key({"F12"}));
            EXPECT_EQ(t.waitForPicture(before), 0);
        }
    }
    popUpAndClose(t, before);   // the hot key is numlet's again
    ASSERT_TRUE(t.key({"q"}));
    ASSERT_TRUE(t.type("echo $? > " + status + "\n"));
    std::string code;
    EXPECT_TRUE(XTerminal::waitUntil([&] { return bool(std::ifstream(status) >> code); }));
    EXPECT_EQ(code, "0");
}

INSTANTIATE_TEST_SUITE_P(, RealTerminal, testing::Values(XTerminal::Kind::xterm, XTerminal::Kind::kitty), kindName);
