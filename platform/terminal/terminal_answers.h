// What the terminal outside answers at start-up, and what follows from it:
// which terminal it is, and how the calculator gets a screen of its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/input_decoder.h"
#include "platform/terminal/outer_terminal.h"

namespace terminal {

// The queries, in the order the answers come; every terminal answers the
// last one (primary device attributes), so its answer ends the wait.
// Cursor position, kitty keyboard flags, XTVERSION, secondary device
// attributes, DECRQM for the alternate screens 1047 and 1049.
constexpr char startQueries[] = "\x1b[6n\x1b[?u\x1b[>0q\x1b[>c\x1b[?1047$p\x1b[?1049$p\x1b[c";

struct TerminalAnswers {
    bool kittyFlags = false;
    bool deviceAttributes = false;       // the last answer came
    int cursorRow = -1, cursorColumn = -1;   // 1-based; -1: not reported
    std::string version;                 // XTVERSION's name, "XTerm(379)"
    bool secondary = false;
    uint32_t secondaryValues[3] = {};    // kind, version, extra
    int mode1047 = -1, mode1049 = -1;    // DECRQM state (0 unknown mode .. 4); -1 no answer

    // Records the token if it answers a query (the first cursor position
    // only); false for anything else.
    bool take(const Token& token);
    bool modesReported() const { return mode1047 >= 0 || mode1049 >= 0; }
};

// What the environment tells of the terminal, where its answers do not.
struct TerminalEnvironment {
    std::string term;       // $TERM
    bool tmux = false;      // $TMUX
    bool kitty = false;     // $KITTY_WINDOW_ID
    bool vte = false;       // $VTE_VERSION
    bool xterm = false;     // $XTERM_VERSION
};
TerminalEnvironment environmentNow();

// The answers decide; the environment only where there are none.
OuterTerminal outerTerminalOf(const TerminalAnswers& answers, const TerminalEnvironment& environment);

// How the pop-up gets a screen of its own while the program is on the
// normal screen.
enum class PopUpScreen : uint8_t {
    shadowRedraw,    // drawn over the program's; closing puts the shadow's cells back
    alternate1047,   // on the alternate screen, which leaves the saved cursor alone
    alternate1049,   // on the alternate screen that saves the cursor (DECRC first keeps the program's)
};

// `terminfo`: 1 the terminal's description has an alternate screen, 0 it
// has none, -1 no description. `probe`: 1 switching to 1049 and back put
// the cursor back, 0 it did not, -1 not tried.
PopUpScreen popUpScreenFor(const TerminalAnswers& answers, OuterTerminal outer, int terminfo, int probe);

// The 1049 probe: from the cursor at (row, column), the place to move it
// to on the alternate screen, anywhere else.
void probeTarget(int row, int column, int* targetRow, int* targetColumn);

}  // namespace terminal
