// The platform operations of the calculator core on a Linux terminal: the
// overlay as video memory, the host's BIOS, real time, bells for tones, and
// installation that runs the child program.
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/calc_state.h"
#include "face/screen_copy.h"
#include "platform/terminal/key_setup.h"
#include "platform/terminal/terminal_host.h"
#include "shell/platform.h"
#include "shell/pop_up.h"

using terminal::host;

namespace {

constexpr int frameMs = 16;
constexpr uint8_t refusedMode = 1;   // 40-column text: the pop-up sounds the tones
constexpr uint8_t textMode = 3;

uint8_t saveBuffer[saveBufferBytes];

}  // namespace

namespace platform {

bool keyWaiting() {
    terminal::flushScreen();
    if (host.bios.hasKey()) return true;
    if (host.scans.empty()) terminal::pumpKeys();
    if (host.scans.empty()) {
        // A moving window steps every frame, and a calculator closing (Num
        // Lock off) looks again for what it must still take; otherwise
        // nothing is due until the next input or signal (idle means asleep),
        // or a held input sequence that times out.
        const int partial = terminal::inputTimeoutMs();
        int wait = calc.moving != 0 || !host.bios.numLock() ? frameMs : -1;
        if (partial >= 0 && (wait < 0 || partial < wait)) wait = partial;
        terminal::waitForEvents(wait, false, true);
        terminal::expireInputIfDue();
        terminal::pumpKeys();
    }
    terminal::deliverScans(true);
    return host.bios.hasKey();
}

uint16_t readKey() {
    for (;;) {
        terminal::flushScreen();
        if (host.bios.hasKey()) return host.bios.popKey();
        if (host.scans.empty()) terminal::pumpKeys();
        if (!host.scans.empty()) {
            terminal::deliverScans(true);
            continue;
        }
        terminal::waitForEvents(terminal::inputTimeoutMs(), false, true);
        terminal::expireInputIfDue();
    }
}

bool numLockOn() { return host.bios.numLock(); }
uint16_t keyBufferHead() { return host.bios.head(); }
uint16_t keyBufferTail() { return host.bios.tail(); }

// Any terminal that holds the whole window will do.
uint8_t videoMode() {
    return host.columns >= terminal::windowWidth && host.rows >= terminal::windowHeight ? textMode : refusedMode;
}
uint8_t screenColumns() { return uint8_t(host.layoutColumns); }
uint8_t screenRows() { return uint8_t(host.layoutRows); }

uint8_t videoRead(uint16_t, uint32_t offset) { return host.overlay.read(offset); }
void videoWrite(uint16_t, uint32_t offset, uint8_t value) { host.overlay.write(offset, value); }
uint8_t* saveBufferArea() { return saveBuffer; }

CursorInfo readCursor() { return host.cursor; }
void setCursorShape(uint8_t startLine, uint8_t endLine) {
    host.cursor.startLine = startLine;
    host.cursor.endLine = endLine;
}
void setCursorPosition(uint8_t column, uint8_t row) {
    host.cursor.column = column;
    host.cursor.row = row;
}

void pause(uint16_t ms) {
    // Real time. Keyboard bytes already decoded arrive as they would during
    // a PC's delay (a Num Lock break during the refusal tones finds the
    // pop-up busy); keys typed meanwhile wait, unread, until the next pass.
    terminal::flushScreen();
    terminal::deliverScans(true);
    const int64_t until = terminal::nowMs() + ms;
    for (int64_t left = ms; left > 0; left = until - terminal::nowMs())
        terminal::waitForEvents(int(left), false, false);
}

void speakerOn(uint16_t) { terminal::writeTerminal("\a"); }
void speakerOff() {}

uint8_t keyboardPort() { return host.port; }
void acknowledgeKey() {}
void callPreviousKeyboardHandler() { host.bios.take(host.port, host.up); }
void callPreviousIdleHandler() {}

bool inDos() { return !host.tracker.atBoundary(); }
void enableInterrupts() {}
void disableInterrupts() {}

void runOnOwnStack() {
    // Only a screen the calculator can use is taken over; a refusal just
    // rings the bells.
    const bool shows = videoMode() == textMode;
    if (shows) terminal::beginSession();
    popUpOnOwnStack();
    if (shows) terminal::endSession();
}

void recordOwnStack() {}
void recordInDosFlag() {}
void hookKeyboardInterrupt() {}
void hookIdleInterrupt() {}

void writeConsole(const char* text) {
    text = terminal::consoleText(text);
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n' && host.raw) out += '\r';
        out += *p;
    }
    terminal::writeConsoleText(out);
}

void restoreStartupVectors() {}

void stayResident() { terminal::runResident(); }

}  // namespace platform
