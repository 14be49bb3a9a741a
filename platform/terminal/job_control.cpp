// Job control: on SIGTSTP the terminal goes back as numlet found it and
// numlet stops; once continued it takes the terminal again, and the
// program's screen and the calculator come back.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal/terminal_host.h"

namespace terminal {
namespace {

bool keyboardPushed = false;   // numlet's kitty entries were on when it stopped

void giveTerminalBack() {
    std::string out;
    if (host.up) out += giveScreenBackFromCalculator();   // it stays up for the calculator
    keyboardPushed = host.keyboard.active();
    out += host.keyboard.popAlternate() + modesLeftOn() + host.keyboard.popMain();
    writeTerminal(out);
    if (host.raw) tcsetattr(STDIN_FILENO, TCSADRAIN, &host.saved);
}

// `givenBack`: numlet gave the terminal back before it stopped; else it
// was stopped from outside (SIGSTOP), with its modes still on.
void takeTerminalAgain(bool givenBack) {
    if (givenBack) tcgetattr(STDIN_FILENO, &host.saved);   // as the shell has it now
    enterRawMode();
    if (givenBack) {
        if (keyboardPushed) writeTerminal(host.keyboard.resumeMain());
        writeTerminal(modesOfChild() + host.keyboard.resumeAlternate());
        if (host.up) writeTerminal(takeScreenForCalculator());
    }
    if (host.up) {
        // Drawn whole: the shell may have written over it meanwhile.
        host.renderer.invalidate();
        host.repaint = true;
        flushScreen();
    } else if (!host.shadow->altScreen()) {
        // Others wrote on the normal screen meanwhile: the shadow's cursor
        // follows the terminal's.
        askWhereTheCursorIs();
    }
}

}  // namespace

void stopAndContinue(void (*stopHandler)(int)) {
    giveTerminalBack();
    // SIGTSTP's own action, which stops numlet here until SIGCONT.
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    struct sigaction sa {};
    sa.sa_handler = stopHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &sa, nullptr);
    takeTerminalAgain(true);
}

void continuedFromOutside() { takeTerminalAgain(false); }

}  // namespace terminal
