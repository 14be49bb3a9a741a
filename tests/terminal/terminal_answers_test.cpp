// The terminal outside from its start-up answers: which one it is, and the
// screen the pop-up is drawn on.
#include "platform/terminal/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>

using namespace terminal;

namespace {

TerminalAnswers answersTo(const std::string& input) {
    InputDecoder decoder;
    decoder.feed(input);
    TerminalAnswers answers;
    Token token;
    while (decoder.next(token)) EXPECT_TRUE(answers.take(token)) << token.raw();
    return answers;
}

}  // namespace

TEST(TerminalAnswers, RealTerminalsAnswersNameThem) {
    // As tmux 3.3a, xterm 379, kitty 0.26.5 and a VTE answer them.
    struct Case {
        const char* answers;
        OuterTerminal outer;
        PopUpScreen screen;
    };
    const Case cases[] = {
        {"\x1b[5;1R\x1bP>|tmux 3.3a\x1b\\\x1b[>84;0;0c\x1b[?1;2c", OuterTerminal::tmux, PopUpScreen::alternate1047},
        {"\x1b[5;1R\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?1047;2$y\x1b[?1049;2$y\x1b[?64;1c",
         OuterTerminal::xterm, PopUpScreen::alternate1047},
        {"\x1b[5;1R\x1bP>|kitty(0.26.5)\x1b\\\x1b[>1;4000;26c\x1b[?1047;0$y\x1b[?1049;2$y\x1b[?0u\x1b[?62;c",
         OuterTerminal::kitty, PopUpScreen::alternate1049},
        {"\x1b[5;1R\x1b[>65;6800;1c\x1b[?1047;2$y\x1b[?1049;2$y\x1b[?65;1c", OuterTerminal::vte,
         PopUpScreen::alternate1047},
        {"\x1b[5;1R\x1bP>|WezTerm 2023\x1b\\\x1b[>1;277;0c\x1b[?1047;0$y\x1b[?1049;1$y\x1b[?62c",
         OuterTerminal::generic, PopUpScreen::alternate1049},
        // A terminal that reports both modes unknown has no alternate screen.
        {"\x1b[5;1R\x1b[?1047;0$y\x1b[?1049;0$y\x1b[?6c", OuterTerminal::generic, PopUpScreen::shadowRedraw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.answers)));
        const TerminalAnswers a = answersTo(c.answers);
        EXPECT_TRUE(a.deviceAttributes);
        EXPECT_EQ(a.cursorRow, 5);
        const OuterTerminal outer = outerTerminalOf(a, {});
        EXPECT_EQ(outer, c.outer);
        // tmux reports no modes: the probe found that 1049 works.
        EXPECT_EQ(popUpScreenFor(a, outer, 1, a.modesReported() ? -1 : 1), c.screen);
    }
    EXPECT_EQ(answersTo("\x1bP>|XTerm(379)\x1b\\").version, "XTerm(379)");
    EXPECT_TRUE(answersTo("\x1b[?0u").kittyFlags);
}

TEST(TerminalAnswers, TheEnvironmentNamesTheTerminalOnlyWhereTheAnswersDoNot) {
    const TerminalAnswers none;
    TerminalEnvironment e;
    EXPECT_EQ(outerTerminalOf(none, e), OuterTerminal::generic);
    e.term = "tmux-256color";
    EXPECT_EQ(outerTerminalOf(none, e), OuterTerminal::tmux);
    e = {};
    e.term = "xterm-kitty";
    EXPECT_EQ(outerTerminalOf(none, e), OuterTerminal::kitty);
    e = {};
    e.vte = true;
    EXPECT_EQ(outerTerminalOf(none, e), OuterTerminal::vte);
    e = {};
    e.xterm = true;
    EXPECT_EQ(outerTerminalOf(none, e), OuterTerminal::xterm);
    // numlet inside tmux inside kitty: tmux answers, kitty's variable is stale.
    e.kitty = true;
    EXPECT_EQ(outerTerminalOf(answersTo("\x1b[>84;0;0c"), e), OuterTerminal::tmux);
    EXPECT_EQ(outerTerminalOf(answersTo("\x1bP>|foot(1.13)\x1b\\"), e), OuterTerminal::generic);
}

TEST(TerminalAnswers, NoAlternateScreenWhereNothingSaysThereIsOne) {
    const TerminalAnswers silent;   // no DECRQM answers
    // terminfo: 1 has smcup, 0 has none, -1 unknown; probe: 1 worked, 0 not, -1 no answer
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::generic, 0, 1), PopUpScreen::shadowRedraw);
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::tmux, 1, 0), PopUpScreen::shadowRedraw);   // alternate-screen off
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::generic, -1, -1), PopUpScreen::shadowRedraw);
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::generic, 1, -1), PopUpScreen::alternate1049);
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::generic, -1, 1), PopUpScreen::alternate1049);
    EXPECT_EQ(popUpScreenFor(silent, OuterTerminal::xterm, -1, 1), PopUpScreen::alternate1047);
    // A description without one wins over a terminal that has one.
    EXPECT_EQ(popUpScreenFor(answersTo("\x1b[?1047;2$y"), OuterTerminal::xterm, 0, -1), PopUpScreen::shadowRedraw);
    // Permanently set or reset modes cannot be switched.
    EXPECT_EQ(popUpScreenFor(answersTo("\x1b[?1047;4$y\x1b[?1049;3$y"), OuterTerminal::generic, 1, -1),
              PopUpScreen::shadowRedraw);
}

TEST(TerminalAnswers, TheProbeMovesTheCursorAwayFromWhereItIs) {
    for (const auto& [row, column] : {std::pair{1, 1}, {1, 2}, {2, 2}, {24, 80}}) {
        int targetRow = 0, targetColumn = 0;
        probeTarget(row, column, &targetRow, &targetColumn);
        EXPECT_FALSE(targetRow == row && targetColumn == column);
        EXPECT_GE(targetRow, 1);
        EXPECT_GE(targetColumn, 1);
    }
}
