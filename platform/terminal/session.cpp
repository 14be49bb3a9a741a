// The calculator's time on the screen: taking the terminal over when it
// comes up, and putting back what the program had when it goes down.
#include <algorithm>
#include <string>

#include "engine/calc_state.h"
#include "platform/terminal/calculator_input.h"
#include "platform/terminal/results_out.h"
#include "platform/terminal/screen_handover.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {
// Modes the child left on that would spoil the terminal for what comes
// after numlet (it died without switching them off).
std::string modesLeftOn() {
    const TrackedModes& m = host.tracker.modes();
    std::string out;
    if (host.shadow->altScreen()) out += "\x1b[?1049l";
    if (m.mouse != 0 || host.shadow->mouseMode() != 0)
        out += "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l";
    if (m.bracketedPaste) out += "\x1b[?2004l";
    if (m.focusEvents) out += "\x1b[?1004l";
    if (m.cursorKeys) out += "\x1b[?1l";
    if (m.keypad) out += "\x1b>";
    if (m.insert) out += "\x1b[4l";
    if (m.origin) out += "\x1b[?6l";
    if (m.charset[0] != 'B' || m.shiftedIn != 0) out += "\x1b(B\x0f";
    if (!(host.shadow->pen() == Rendition{})) out += "\x1b[0m";
    out += "\x1b[?25h";
    return out;
}

void beginSession() {
    host.up = true;
    host.bios.clearKeys();
    host.bios.resetKeys();
    host.encoder.reset();
    host.encoder.setReleasesReported(host.kitty);
    host.overlay.resize(host.layoutColumns, host.layoutRows);
    host.overlay.settle();
    host.renderer.begin(*host.shadow);
    const ShadowCursor cursor = host.shadow->cursor();
    host.cursor = {uint8_t(cursor.visible ? 6 : 0x20), uint8_t(cursor.visible ? 7 : 0),
                   uint8_t(std::min(cursor.row, 255)), uint8_t(std::min(cursor.column, 255))};
    // Everything the calculator changes is put back from the shadow after.
    writeTerminal(takeOverSequence(*host.shadow, host.kitty) + mouseForCalculator());
}

void endSession() {
    if (!host.up) return;
    host.overlay.clear();
    flushScreen();
    writeTerminal(handBackSequence(*host.shadow, host.kitty) + mouseForProgram());
    host.up = false;
    host.encoder.setReleasesReported(false);
    host.bios.clearKeys();
    if (host.kitty) host.bios.releaseNumLock();   // its release after the pop is not reported
    // The calculator took every key typed before the hot key that closed
    // it; decoding stopped there, so nothing of the program's is queued.
    host.scans.clear();
    typeResultIfAsked();
}

}  // namespace terminal
