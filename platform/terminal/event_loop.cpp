// The event loop: the child's output passed through to the terminal and
// the shadow screen, the terminal's input passed to the child or turned
// into keyboard interrupts, signals, resizes, and leaving cleanly.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/calc_state.h"
#include "face/screen_copy.h"
#include "platform/terminal/calculator_input.h"
#include "platform/terminal/key_passthrough.h"
#include "platform/terminal/key_setup.h"
#include "platform/terminal/terminal_host.h"
#include "shell/handlers.h"

namespace terminal {

Host host;

namespace {

constexpr int escapeTimeoutMs = 30;      // a lone ESC with nothing after it
constexpr int unfinishedOutputMs = 250;  // a pop-up waits this long for a sequence's end
constexpr size_t childChunk = 65536;

volatile sig_atomic_t childSignalled = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t suspendAsked = 0;   // SIGTSTP
volatile sig_atomic_t continued = 0;      // SIGCONT
int signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const int saved = errno;
    if (sig == SIGCHLD) childSignalled = 1;
    else if (sig == SIGWINCH) resized = 1;
    else if (sig == SIGTSTP) suspendAsked = 1;
    else if (sig == SIGCONT) continued = 1;
    else stopSignal = sig;
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// A crash still gives the terminal back: only async-signal-safe calls, then
// the signal again with its default action.
void onCrash(int sig) {
    static const char restore[] = "\x1b[0m\x1b[?25h";
    if (host.up && host.kitty) [[maybe_unused]] ssize_t a = write(STDOUT_FILENO, "\x1b[<u", 4);
    // The flags of the pop-up are the alternate screen's: off before leaving it.
    if (host.up && host.upOn == PopUpScreen::alternate1047)
        [[maybe_unused]] ssize_t c = write(STDOUT_FILENO, "\x1b[?1047l", 8);
    if (host.up && host.upOn == PopUpScreen::alternate1049)
        [[maybe_unused]] ssize_t c = write(STDOUT_FILENO, "\x1b[?1049l", 8);
    if (host.keyboard.active()) [[maybe_unused]] ssize_t d = write(STDOUT_FILENO, "\x1b[<u", 4);
    [[maybe_unused]] ssize_t b = write(STDOUT_FILENO, restore, sizeof restore - 1);
    if (host.raw) tcsetattr(STDIN_FILENO, TCSANOW, &host.saved);
    signal(sig, SIG_DFL);
    raise(sig);
}

void installSignals() {
    if (pipe(signalPipe) == 0) {
        for (int fd : signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGCHLD, SIGWINCH, SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP, SIGCONT}) sigaction(sig, &sa, nullptr);
    sa.sa_handler = onCrash;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool writeAll(int fd, const char* data, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, data, count);
        if (n > 0) {
            data += n;
            count -= size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// The child's output goes to the terminal and the shadow screen alike.
void emitChildOutput(const uint8_t* data, size_t count) {
    if (count == 0) return;
    writeProgramOutput(data, count);
    host.shadow->feed(data, count);
}

// A pop-up asked for in the middle of a sequence or character comes at
// the first boundary: the idle call, as DOS makes when it is free.
void passChildOutput(const uint8_t* data, size_t count) {
    while (count > 0) {
        if (!calc.popupPending) {
            emitChildOutput(data, count);
            return;
        }
        const size_t taken = host.tracker.feedToBoundary(data, count);
        emitChildOutput(data, taken);
        data += taken;
        count -= taken;
        if (host.tracker.atBoundary()) idleHandler();
    }
}

void readChildOutput() {
    // Each read goes on at once, as script(1) does: the terminal draws one
    // piece while the next is read. The shadow parses it on its own thread
    // meanwhile, except while a pop-up waits for a boundary. The read lands
    // in a buffer of this thread's own: the parser's core holds the ring's
    // lines, and the kernel copies under the terminal's lock.
    uint8_t buffer[childChunk];
    const ssize_t n = read(host.child.master, buffer, sizeof buffer);
    if (n > 0) host.lastChildOutputMs = nowMs();
    if (n > 0 && !calc.popupPending) {
        writeProgramOutput(buffer, size_t(n));
        host.shadow.handOver(buffer, size_t(n));
    } else if (n > 0) {
        passChildOutput(buffer, size_t(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
        host.masterOpen = false;
    }
}

void writeToChild() {
    const ssize_t n = write(host.child.master, host.toChild.data(), host.toChild.size());
    if (n > 0) host.toChild.erase(0, size_t(n));
    else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK) host.toChild.clear();
}

void reapChild() {
    int status = 0;
    const pid_t pid = waitpid(host.child.pid, &status, WNOHANG);
    if (pid == host.child.pid) {
        host.childExited = true;
        host.childStatus = exitStatusOf(status);
    }
}

winsize terminalSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
        ws.ws_row = 25;
        ws.ws_col = 80;
    }
    return ws;
}

// The calculator's screen is the terminal's, but never smaller than the
// window, so a terminal that shrinks under an open window never puts it off
// its screen; what lies beyond the terminal is simply not shown.
void setLayout(const winsize& ws) {
    host.rows = ws.ws_row;
    host.columns = ws.ws_col;
    host.layoutRows = std::clamp(host.rows, windowHeight, 255);
    host.layoutColumns = std::clamp(host.columns, windowWidth, 255);
}

void applyResize() {
    const winsize ws = terminalSize();
    if (ws.ws_row == host.rows && ws.ws_col == host.columns) return;
    if (host.masterOpen) ioctl(host.child.master, TIOCSWINSZ, &ws);
    host.shadow->resize(ws.ws_row, ws.ws_col);
    setLayout(ws);
    if (!host.up) return;
    // The window stays up at a place that fits; the background it saved is
    // all unwritten cells, which read the same in any layout.
    const int visibleColumns = std::min(host.columns, 255);
    const int visibleRows = std::min(host.rows, 255);
    const int col = std::min<int>(calc.windowCol, std::max(0, visibleColumns - windowWidth));
    const int row = std::min<int>(calc.windowRow, std::max(0, visibleRows - windowHeight));
    host.overlay.relayout(host.layoutColumns, host.layoutRows, calc.windowCol, calc.windowRow, col, row,
                          windowWidth, windowHeight);
    calc.windowCol = uint8_t(col);
    calc.windowRow = uint8_t(row);
    std::memset(platform::saveBufferArea(), 0, saveBufferBytes);
    host.renderer.invalidate();
    host.repaint = true;
}

// The pipe is read only when poll found bytes in it: output passes with
// no system call of its own for signals.
void handleSignals(bool pipeReady) {
    char drain[64];
    while (pipeReady && read(signalPipe[0], drain, sizeof drain) > 0) {
    }
    if (stopSignal != 0) leave(128 + stopSignal);
    if (suspendAsked) {
        suspendAsked = 0;
        stopAndContinue(onSignal);
        continued = 0;
    }
    if (continued) {
        continued = 0;
        continuedFromOutside();
    }
    if (resized) {
        resized = 0;
        applyResize();
    }
    if (childSignalled) {
        childSignalled = 0;
        reapChild();
        // A child that ends under the open calculator ends numlet too.
        if (host.childExited && host.up) leave(host.childStatus);
    }
}

// Stops after the hot key: what follows it is for the calculator, and is
// read once the hot key's keyboard bytes have been delivered.
void processInputDown() {
    Token token;
    while (!host.up && host.decoder.next(token)) {
        handleTokenDown(token);
        if (token.kind == TokenKind::key && token.hotKey) return;
    }
}


bool isAnswer(TokenKind kind) {
    switch (kind) {
        case TokenKind::kittyFlags: case TokenKind::deviceAttributes: case TokenKind::cursorPosition:
        case TokenKind::secondaryAttributes: case TokenKind::modeReport: case TokenKind::terminalVersion:
        case TokenKind::controlString:
            return true;
        default:
            return false;
    }
}

// A pop-up asked for inside a sequence or character that does not end in
// time: the terminal drops what it holds of it on CAN (or ends the string
// on ST, where CAN would not), the tracker and the shadow likewise, and the
// pop-up comes.
void notePendingPopUp() {
    if (!calc.popupPending) host.pendingSinceMs = -1;
    else if (host.pendingSinceMs < 0) host.pendingSinceMs = nowMs();
}

int pendingPopUpTimeoutMs() {
    if (!calc.popupPending || host.pendingSinceMs < 0) return -1;
    const int64_t due = std::max(host.pendingSinceMs, host.lastChildOutputMs) + unfinishedOutputMs;
    return int(std::max<int64_t>(due - nowMs(), 0));
}

void servePendingPopUpIfDue() {
    if (pendingPopUpTimeoutMs() != 0) return;
    if (!host.tracker.atBoundary()) {
        // As the program's own output, so that a request the keyboard
        // filter holds unfinished is dropped there too.
        const char* cancel = host.shadow->cancelSequence();
        emitChildOutput(reinterpret_cast<const uint8_t*>(cancel), std::strlen(cancel));
    }
    host.pendingSinceMs = -1;
    idleHandler();
}

// The sooner of two timeouts, -1 meaning none.
int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

void drainChildOutput() {
    for (int i = 0; i < 10000 && host.masterOpen; ++i) {
        pollfd p{host.child.master, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
        readChildOutput();
    }
}

}  // namespace

void enterRawMode() {
    termios raw = host.saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) host.raw = true;
}

void readInput() {
    uint8_t buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        host.decoder.feed(buffer, size_t(n));
        host.lastInputMs = nowMs();
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
        host.terminalLost = true;
        leave(128 + SIGHUP);
    }
}

void handleTokenDown(const Token& token) {
    if (takeOwnAnswer(token)) return;
    if (token.kind == TokenKind::key && token.hotKey) {
        if (token.action != KeyAction::press) return;   // its repeats and releases are numlet's too
        ScanGroup groups[2];
        const int n = host.encoder.encodeTyped(token, groups);
        for (int i = 0; i < n; ++i) host.scans.push_back(groups[i]);
        return;
    }
    host.toChild += inputForProgram(token);
}

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void writeTerminal(std::string_view text) {
    if (host.terminalLost || text.empty()) return;
    if (!writeAll(STDOUT_FILENO, text.data(), text.size())) {
        host.terminalLost = true;
        leave(128 + SIGHUP);
    }
}

int inputTimeoutMs() {
    if (!host.decoder.holdingPartial()) return -1;
    const int64_t left = host.lastInputMs + escapeTimeoutMs - nowMs();
    return left > 0 ? int(left) : 0;
}

void expireInputIfDue() {
    if (host.decoder.holdingPartial() && inputTimeoutMs() == 0) host.decoder.expire();
}

void waitForEvents(int timeoutMs, bool readChild, bool readInputToo) {
    pollfd fds[3];
    int count = 0;
    fds[count++] = {signalPipe[0], POLLIN, 0};
    const int inputAt = readInputToo ? count++ : -1;
    if (inputAt >= 0) fds[inputAt] = {STDIN_FILENO, POLLIN, 0};
    const bool child = readChild && host.masterOpen;
    const int childAt = child ? count++ : -1;
    if (childAt >= 0) {
        fds[childAt] = {host.child.master, short(POLLIN | (host.toChild.empty() ? 0 : POLLOUT)), 0};
    }
    const int ready = poll(fds, nfds_t(count), timeoutMs);
    if (ready > 0 && childAt >= 0) {
        if (fds[childAt].revents & POLLOUT) writeToChild();
        if (fds[childAt].revents & (POLLIN | POLLHUP | POLLERR)) readChildOutput();
    }
    if (ready > 0 && inputAt >= 0 && (fds[inputAt].revents & (POLLIN | POLLHUP | POLLERR))) readInput();
    handleSignals(ready > 0 && (fds[0].revents & POLLIN));
}

void pumpKeys() {
    // Once the hot key has turned Num Lock off, the calculator only takes
    // the keys typed before it; what follows is left for the program.
    if (!host.bios.numLock()) return;
    Token token;
    ScanGroup groups[2];
    while (host.decoder.next(token)) {
        // The terminal's answers to the program's own queries wait for it;
        // mouse reports, pastes and the like are dropped.
        if (takeOwnAnswer(token)) continue;
        if (isAnswer(token.kind)) {
            host.toChild.append(reinterpret_cast<const char*>(token.bytes), token.length);
            continue;
        }
        const Taken taken = calculatorInput(token);   // Tab, pastes, clicks
        if (taken == Taken::closes) return;
        if (taken == Taken::yes) continue;
        const int n = host.encoder.encode(token, groups);
        for (int i = 0; i < n; ++i) host.scans.push_back(groups[i]);
        // The hot key closes the calculator: the input after it stays
        // undecoded, and goes to the program once the calculator is down.
        if (token.kind == TokenKind::key && token.hotKey && token.action == KeyAction::press) return;
    }
}

void deliverScans(bool pace) {
    while (!host.scans.empty()) {
        const ScanGroup group = host.scans.front();
        host.scans.pop_front();
        const bool numLockBefore = host.bios.numLock();
        for (int i = 0; i < group.length; ++i) {
            host.port = group.bytes[i];
            keyboardHandler();
        }
        if (pace && (host.bios.hasKey() || calc.moving || host.bios.numLock() != numLockBefore)) return;
    }
}

void flushScreen() {
    if (!host.up || (!host.overlay.changed() && !host.repaint)) return;
    host.repaint = false;
    std::string out = host.renderer.render(*host.shadow, host.overlay);
    host.overlay.settle();
    // The hidden cursor waits where the program's is: a terminal resized
    // meanwhile keeps that row on its screen (xterm's cursor is one for
    // both screens) and scrolls the program's screen as it would have.
    const ShadowCursor cursor = host.shadow->cursor();
    char place[32];
    std::snprintf(place, sizeof place, "\x1b[%d;%dH", cursor.row + 1, cursor.column + 1);
    out += place;
    host.renderer.forgetCursor();
    writeTerminal(out);
}

void leave(int status) {
    static bool leaving = false;
    if (leaving) _exit(status);
    leaving = true;
    if (host.up) endSession();
    if (host.masterOpen) drainChildOutput();
    if (host.shadow) giveKeyboardBack(modesLeftOn());
    if (host.raw) tcsetattr(STDIN_FILENO, TCSADRAIN, &host.saved);
    std::exit(status);
}

void prepareTerminal() {
    installSignals();
    const winsize ws = terminalSize();
    setLayout(ws);
    host.shadow.start(ws.ws_row, ws.ws_col);
    host.tracker.attach(host.shadow);
    tcgetattr(STDIN_FILENO, &host.saved);
    enterRawMode();
    queryTerminal();
    configureKeys();
}

void writeConsoleText(const std::string& text) {
    writeTerminal(text);
    host.shadow->feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void runResident() {
    const winsize ws{uint16_t(host.rows), uint16_t(host.columns), 0, 0};
    host.child = startChild(host.command, &host.saved, &ws);
    if (host.child.pid < 0) {
        std::fprintf(stderr, "numlet: no pseudo-terminal: %s\r\n", std::strerror(errno));
        leave(1);
    }
    host.masterOpen = true;
    for (;;) {
        processInputDown();
        deliverScans(false);
        if (host.childExited) {
            drainChildOutput();
            leave(host.childStatus);
        }
        notePendingPopUp();
        waitForEvents(sooner(inputTimeoutMs(), pendingPopUpTimeoutMs()), true, true);
        expireInputIfDue();
        servePendingPopUpIfDue();
    }
}

}  // namespace terminal
