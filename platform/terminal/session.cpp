// The calculator's time on the screen: taking the terminal over when it
// comes up, and putting back what the program had when it goes down.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/calc_state.h"
#include "platform/terminal/calculator_input.h"
#include "platform/terminal/results_out.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {
namespace {

// The terminal's own state as the child left it, after the calculator.
std::string stateFromShadow() {
    const TrackedModes& m = host.tracker.modes();
    const ShadowCursor cursor = host.shadow->cursor();
    char text[48];
    std::string out;
    // A cursor that waits to wrap after the last character at the right
    // edge is put back by printing that character again; a cursor move
    // would lose the wrap.
    int glyphColumn = 0;
    const bool waitsToWrap = m.autowrap && !m.origin && host.tracker.lastWasCharacter() &&
                             cursor.column == host.shadow->columns() - 1 &&
                             host.shadow->lastCharacterEndedRow(cursor.row, &glyphColumn);
    if (waitsToWrap) {
        const Cell cell = host.shadow->cell(cursor.row, glyphColumn);
        std::snprintf(text, sizeof text, "\x1b[%d;%dH", cursor.row + 1, glyphColumn + 1);
        out += text + sgrForRendition(cell.rendition) + utf8Of(cell);
    }
    out += sgrForRendition(host.shadow->pen());
    out += host.shadow->penLinkSequence();
    if (m.charset[0] != 'B') out += std::string("\x1b(") + char(m.charset[0]);
    if (m.shiftedIn == 1) out += "\x0e";
    if (m.shiftedIn == 2) out += "\x1bn";
    if (m.shiftedIn == 3) out += "\x1bo";
    if (m.insert) out += "\x1b[4h";
    if (!waitsToWrap) {
        int row = cursor.row;
        if (m.origin) {
            out += "\x1b[?6h";
            if (m.marginTop > 0) row -= m.marginTop - 1;
        }
        std::snprintf(text, sizeof text, "\x1b[%d;%dH", std::max(row, 0) + 1, cursor.column + 1);
        out += text;
    }
    if (cursor.shape != 0) {
        std::snprintf(text, sizeof text, "\x1b[%d q", cursor.shape);
        out += text;
    }
    if (cursor.visible) out += "\x1b[?25h";
    if (host.kitty) out += "\x1b[<u";
    return out;
}

}  // namespace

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
    // The calculator draws with the cursor hidden, in ASCII, overwriting,
    // at absolute places; everything is put back from the shadow after.
    const TrackedModes& m = host.tracker.modes();
    std::string out = "\x1b[?25l";
    if (m.insert) out += "\x1b[4l";
    if (m.origin) out += "\x1b[?6l";
    if (m.charset[0] != 'B' || m.shiftedIn != 0) out += "\x1b(B\x0f";
    if (host.kitty) out += "\x1b[>11u";   // disambiguate, event types, all keys as escapes
    writeTerminal(out + mouseForCalculator());
}

void endSession() {
    if (!host.up) return;
    host.overlay.clear();
    flushScreen();
    writeTerminal(stateFromShadow() + mouseForProgram());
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
