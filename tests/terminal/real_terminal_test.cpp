// numlet in real terminals, xterm and kitty, each on an X server of its own:
// the calculator pops up and closes again, and the window shows exactly the
// pixels it showed before.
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

INSTANTIATE_TEST_SUITE_P(, RealTerminal, testing::Values(XTerminal::Kind::xterm, XTerminal::Kind::kitty), kindName);
