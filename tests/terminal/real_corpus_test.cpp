// The corpus in real xterm and kitty: each output popped over, moved,
// jumped and closed, and the window the same pixel for pixel as before;
// what the program prints next lands as it would have without the pop-up.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <tuple>

#include "tests/terminal/corpus_cases.h"
#include "tests/terminal/x_terminal.h"

namespace {

const std::string numlet = NUMLET_PATH;
const std::string fixture = FIXTURE_PATH;

std::vector<CorpusCase> realTerminalCases() {
    std::vector<CorpusCase> out;
    for (const CorpusCase& c : corpusCases())
        if (c.realTerminals) out.push_back(c);
    return out;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs the case; with `popUp`, the calculator over it, moved and jumped.
// The screenshot before, and the one at the end (after `after`, if any).
std::pair<std::string, std::string> run(XTerminal::Kind kind, const CorpusCase& c, const CorpusFiles& files,
                                        bool popUp) {
    const std::string script = files.script(c, fixture);
    unlink((script + ".ready").c_str());
    unlink((script + ".after").c_str());
    XTerminal t(kind, numlet + " sh " + script, {c.columns, c.rows, {}});
    EXPECT_TRUE(t.ok()) << t.error();
    if (!t.ok()) return {};
    std::string before;
    if (c.ready == nullptr) {
        EXPECT_TRUE(XTerminal::waitUntil([&] { return exists(script + ".ready"); }));
        before = t.waitForStillPicture();
    } else {
        before = t.waitForStillPicture(20000, 600);   // a program drawing its screen
    }
    EXPECT_FALSE(before.empty());
    if (popUp) {
        EXPECT_TRUE(t.key({"F12"}));
        EXPECT_FALSE(t.waitForChangeFrom(before).empty()) << "the calculator did not show";
        EXPECT_TRUE(t.key({"j", "j", "Down", "a", "z", "End", "w"}, 80));
        EXPECT_FALSE(t.waitForStillPicture().empty());
        EXPECT_TRUE(t.key({"F12"}));
        EXPECT_EQ(t.waitForPicture(before), 0) << "pictures in " << t.directory();
    }
    if (c.after == nullptr) return {before, before};
    EXPECT_TRUE(t.key({"Return"}));
    EXPECT_TRUE(XTerminal::waitUntil([&] { return exists(script + ".after"); }));
    const std::string end = t.waitForStillPicture();
    // The pictures outlive the terminal's folder.
    const std::string kept = files.directory() + "/" + c.name + (popUp ? "-with" : "-without") + ".ppm";
    std::rename(end.c_str(), kept.c_str());
    return {before, kept};
}

using RealCase = std::tuple<XTerminal::Kind, CorpusCase>;

class RealTerminalCorpus : public testing::TestWithParam<RealCase> {
protected:
    void SetUp() override {
        if (!XTerminal::available(std::get<0>(GetParam())))
            GTEST_SKIP() << XTerminal::name(std::get<0>(GetParam())) << " is not installed";
    }
};

std::string caseName(const testing::TestParamInfo<RealCase>& info) {
    return std::string(XTerminal::name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

}  // namespace

void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.name; }

TEST_P(RealTerminalCorpus, PoppedOverMovedJumpedAndClosedLeavesEveryPixel) {
    const auto& [kind, c] = GetParam();
    CorpusFiles files;
    const auto [before, end] = run(kind, c, files, true);
    if (c.after == nullptr || HasFailure()) return;
    const auto [beforeWithout, endWithout] = run(kind, c, files, false);
    EXPECT_EQ(XTerminal::differingPixels(end, endWithout), 0);
}

INSTANTIATE_TEST_SUITE_P(, RealTerminalCorpus,
                         testing::Combine(testing::Values(XTerminal::Kind::xterm, XTerminal::Kind::kitty),
                                          testing::ValuesIn(realTerminalCases())),
                         caseName);

namespace {

// A corpus case made 80 x 24 and its size again (with `popUp`, while the
// calculator is up); the picture at the end.
std::string resizedPicture(XTerminal::Kind kind, const CorpusCase& c, const CorpusFiles& files, bool popUp) {
    const std::string script = files.script(c, fixture);
    unlink((script + ".ready").c_str());
    XTerminal t(kind, numlet + " sh " + script, {c.columns, c.rows, {}});
    EXPECT_TRUE(t.ok()) << t.error();
    if (!t.ok()) return "";
    EXPECT_TRUE(XTerminal::waitUntil([&] { return exists(script + ".ready"); }));
    const std::string before = t.waitForStillPicture();
    if (popUp) {
        EXPECT_TRUE(t.key({"F12"}));
        EXPECT_FALSE(t.waitForChangeFrom(before).empty()) << "the calculator did not show";
    }
    // A resize need not change the picture (blank cells on kitty's black
    // are the screen's black): a moment, then a still picture.
    EXPECT_TRUE(t.resize(80, 24));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(t.waitForStillPicture(20000, 300).empty());
    EXPECT_TRUE(t.resize(c.columns, c.rows));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(t.waitForStillPicture(20000, 300).empty());
    if (popUp) {
        EXPECT_TRUE(t.key({"F12"}));
    }
    const std::string end = t.waitForStillPicture(20000, 300);
    const std::string kept = files.directory() + "/" + c.name + (popUp ? "-resized-with" : "-resized-without") + ".ppm";
    std::rename(end.c_str(), kept.c_str());
    return kept;
}

class RealTerminalResize : public testing::TestWithParam<XTerminal::Kind> {
protected:
    void SetUp() override {
        if (!XTerminal::available(GetParam())) GTEST_SKIP() << XTerminal::name(GetParam()) << " is not installed";
    }
};

std::string kindName(const testing::TestParamInfo<XTerminal::Kind>& info) { return XTerminal::name(info.param); }

}  // namespace

TEST_P(RealTerminalResize, ResizedWhileUpAndBackLeavesWhatTheTerminalWouldShow) {
    // The terminal rewraps its own lines as it likes: the same resizes
    // without the calculator are the measure.
    const CorpusCase& c = corpusCases().front();   // a coloured last column, 100 x 30
    CorpusFiles files;
    const std::string with = resizedPicture(GetParam(), c, files, true);
    const std::string without = resizedPicture(GetParam(), c, files, false);
    EXPECT_EQ(XTerminal::differingPixels(with, without), 0);
}

INSTANTIATE_TEST_SUITE_P(, RealTerminalResize, testing::Values(XTerminal::Kind::xterm, XTerminal::Kind::kitty),
                         kindName);
