// The terminal outside from its answers: XTVERSION names it, secondary
// device attributes tell most of the rest, DECRQM or a probe whether it
// has an alternate screen.
#include "platform/terminal/terminal_answers.h"

#include <cstdlib>

namespace terminal {
namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// A DECRQM state that means the mode can be switched: 1 set, 2 reset.
bool switchable(int state) { return state == 1 || state == 2; }

}  // namespace

bool TerminalAnswers::take(const Token& token) {
    switch (token.kind) {
        case TokenKind::kittyFlags:
            kittyFlags = true;
            return true;
        case TokenKind::deviceAttributes:
            deviceAttributes = true;
            return true;
        case TokenKind::cursorPosition:
            if (cursorRow < 0) {
                cursorRow = int(token.row);
                cursorColumn = int(token.column);
            }
            return true;
        case TokenKind::terminalVersion: {
            // DCS > | name ST
            const std::string raw = token.raw();
            const size_t end = raw.size() >= 6 && raw[raw.size() - 1] == '\\' ? raw.size() - 2 : raw.size() - 1;
            version = raw.substr(4, end > 4 ? end - 4 : 0);
            return true;
        }
        case TokenKind::secondaryAttributes:
            secondary = true;
            for (int i = 0; i < 3; ++i) secondaryValues[i] = token.values[i];
            return true;
        case TokenKind::modeReport:
            if (token.values[0] == 1047) mode1047 = int(token.values[1]);
            else if (token.values[0] == 1049) mode1049 = int(token.values[1]);
            else return false;
            return true;
        default:
            return false;
    }
}

TerminalEnvironment environmentNow() {
    TerminalEnvironment e;
    const char* term = std::getenv("TERM");
    e.term = term != nullptr ? term : "";
    e.tmux = set("TMUX");
    e.kitty = set("KITTY_WINDOW_ID");
    e.vte = set("VTE_VERSION");
    e.xterm = set("XTERM_VERSION");
    return e;
}

OuterTerminal outerTerminalOf(const TerminalAnswers& answers, const TerminalEnvironment& environment) {
    const std::string& v = answers.version;
    if (startsWith(v, "tmux")) return OuterTerminal::tmux;
    if (startsWith(v, "XTerm(")) return OuterTerminal::xterm;
    if (startsWith(v, "kitty(")) return OuterTerminal::kitty;
    if (startsWith(v, "VTE(")) return OuterTerminal::vte;
    if (!v.empty()) return OuterTerminal::generic;   // named, and none of these
    if (answers.secondary) {
        const uint32_t kind = answers.secondaryValues[0], version = answers.secondaryValues[1];
        if (kind == 84) return OuterTerminal::tmux;    // 'T'
        if (kind == 41) return OuterTerminal::xterm;   // VT420, as xterm reports itself
        if (kind == 65) return OuterTerminal::vte;     // VT525, VTE 0.54 and later
        if (kind == 1 && version >= 4000 && version < 5000) return OuterTerminal::kitty;
    }
    // Answers that name no terminal (or none at all): the environment.
    if (environment.tmux || startsWith(environment.term, "tmux")) return OuterTerminal::tmux;
    if (environment.kitty || environment.term == "xterm-kitty") return OuterTerminal::kitty;
    if (environment.vte) return OuterTerminal::vte;
    if (environment.xterm) return OuterTerminal::xterm;
    return OuterTerminal::generic;
}

PopUpScreen popUpScreenFor(const TerminalAnswers& answers, OuterTerminal outer, int terminfo, int probe) {
    if (terminfo == 0) return PopUpScreen::shadowRedraw;
    if (switchable(answers.mode1047)) return PopUpScreen::alternate1047;
    if (switchable(answers.mode1049)) return PopUpScreen::alternate1049;
    if (answers.modesReported()) return PopUpScreen::shadowRedraw;   // neither is there
    if (probe == 0) return PopUpScreen::shadowRedraw;
    if (probe < 0 && terminfo < 0) return PopUpScreen::shadowRedraw;   // nothing says it has one
    // It has 1049; these have 1047 beside it.
    const bool has1047 = outer == OuterTerminal::tmux || outer == OuterTerminal::xterm || outer == OuterTerminal::vte;
    return has1047 ? PopUpScreen::alternate1047 : PopUpScreen::alternate1049;
}

void probeTarget(int row, int column, int* targetRow, int* targetColumn) {
    const bool home = row == 1 && column == 1;
    *targetRow = home ? 2 : 1;
    *targetColumn = home ? 2 : 1;
}

}  // namespace terminal
