// numlet's own questions to the terminal outside: at start-up, where its
// cursor is, whether it speaks the kitty keyboard protocol, which terminal
// it is and whether it has an alternate screen; after a stop, where the
// cursor is. No answer to them reaches the child.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/terminal/key_setup.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {

int terminfoAlternateScreen();   // terminfo_screen.cpp

namespace {

constexpr int queryTimeoutMs = 1500;   // answers later than this are still taken

// Writes `queries` and takes answers until the device attributes (asked
// last) come or the time is up; other input is the child's.
void ask(const char* queries, TerminalAnswers& answers) {
    writeTerminal(queries);
    const int64_t deadline = nowMs() + queryTimeoutMs;
    while (!answers.deviceAttributes) {
        const int64_t left = deadline - nowMs();
        if (left <= 0) break;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) continue;
        readInput();
        Token token;
        while (host.decoder.next(token)) {
            if (!answers.take(token)) handleTokenDown(token);
            else if (token.kind == TokenKind::deviceAttributes) noteDeviceAttributes(token);
        }
    }
}

// For terminals that do not report their modes: switching to the
// alternate screen 1049 and back restores the cursor where there is one.
// 1 there is, 0 there is not (the cursor is put back by hand), -1 no answer.
int probeAlternateScreen(int row, int column) {
    int targetRow = 0, targetColumn = 0;
    probeTarget(row, column, &targetRow, &targetColumn);
    char probe[64];
    std::snprintf(probe, sizeof probe, "\x1b[?1049h\x1b[%d;%dH\x1b[?1049l\x1b[6n\x1b[c", targetRow, targetColumn);
    TerminalAnswers answers;
    ask(probe, answers);
    if (answers.cursorRow < 0) return -1;
    if (answers.cursorRow == row && answers.cursorColumn == column) return 1;
    char back[32];
    std::snprintf(back, sizeof back, "\x1b[%d;%dH", row, column);
    writeTerminal(back);
    return 0;
}

// What the answers decide: the kitty protocol, the terminal outside and
// the pop-up's screen.
void applyAnswers(int probe) {
    const TerminalAnswers& answers = host.startAnswers;
    host.kitty = answers.kittyFlags;
    host.outer = outerTerminalOf(answers, environmentNow());
    host.shadow->setOuterTerminal(host.outer);
    host.popUpScreen = popUpScreenFor(answers, host.outer, host.terminfoAlternate, probe);
}

}  // namespace

void placeShadowCursor(int row, int column) {
    // Where it is already, a move would end a wait to wrap at the edge.
    const ShadowCursor now = host.shadow->cursor();
    row = std::clamp(row, 1, host.rows);
    column = std::clamp(column, 1, host.columns);
    if (now.row + 1 == row && now.column + 1 == column) return;
    // kitty reports a cursor that waits to wrap at the start of the next line.
    if (now.waitsToWrap && row == now.row + 2 && column == 1) return;
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, column);
    host.shadow->feed(std::string(move));
}

void queryTerminal() {
    TerminalAnswers& answers = host.startAnswers;
    ask(startQueries, answers);
    host.terminfoAlternate = terminfoAlternateScreen();
    int probe = -1;
    if (!answers.modesReported() && host.terminfoAlternate != 0 && answers.cursorRow > 0)
        probe = probeAlternateScreen(answers.cursorRow, answers.cursorColumn);
    applyAnswers(probe);
    // The rest may still come (a terminal slow to start): it is taken then.
    host.startAnswersLate = !answers.deviceAttributes;
    // What the screen showed before is unknown to the shadow and stays as
    // it is; the shadow's cursor starts where the terminal's is.
    if (answers.cursorRow > 0) placeShadowCursor(answers.cursorRow, answers.cursorColumn);
    // numlet's own text starts on a line of its own.
    if (answers.cursorColumn > 1) writeConsoleText("\r\n");
}

void askWhereTheCursorIs() {
    host.cursorReportWanted = true;
    writeTerminal("\x1b[6n");
}

bool takeOwnAnswer(const Token& token) {
    if (token.kind == TokenKind::cursorPosition && host.cursorReportWanted && !host.startAnswersLate) {
        host.cursorReportWanted = false;
        placeShadowCursor(int(token.row), int(token.column));
        return true;
    }
    if (!host.startAnswersLate) return false;
    // Until the last start-up answer, the first of each kind is numlet's;
    // a cursor position that comes late is stale and only dropped.
    if (token.kind == TokenKind::cursorPosition && host.startAnswers.cursorRow >= 0) return false;
    if (!host.startAnswers.take(token)) return false;
    if (token.kind == TokenKind::deviceAttributes) {
        // The last of them: a late kitty answer still switches the protocol on.
        host.startAnswersLate = false;
        noteDeviceAttributes(token);
        applyAnswers(-1);
        configureKeys();
    }
    return true;
}

}  // namespace terminal
