// The calculator's time on the screen: taking the terminal over when it
// comes up, and putting back what the program had when it goes down.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/calc_state.h"
#include "platform/terminal/calculator_input.h"
#include "platform/terminal/results_out.h"
#include "platform/terminal/screen_handover.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {
namespace {

constexpr int cursorAnswerMs = 250;   // the terminal's answer to where its cursor is

// Switches to the pop-up's own screen, if it has one.
std::string enterPopUpScreen() {
    switch (host.upOn) {
        case PopUpScreen::alternate1047:
            return "\x1b[?1047h";
        case PopUpScreen::alternate1049:
            // 1049 saves the cursor over the program's own saved one: restore
            // that first, so that 1049 saves it again.
            return "\x1b"
                   "8\x1b[?1049h";
        case PopUpScreen::shadowRedraw:
            break;
    }
    return "";
}

std::string leavePopUpScreen() {
    switch (host.upOn) {
        case PopUpScreen::alternate1047: return "\x1b[?1047l";
        case PopUpScreen::alternate1049: return "\x1b[?1049l";
        case PopUpScreen::shadowRedraw: break;
    }
    return "";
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

// What modesLeftOn switched off, on again; the alternate screen drawn
// anew. The cursor goes where the shadow has it on the alternate screen
// and in origin mode; on the normal screen it stays where the terminal has
// it (others may have written there meanwhile).
std::string modesOfChild() {
    const TrackedModes& m = host.tracker.modes();
    std::string out;
    static const uint32_t mouseModes[] = {9, 1000, 1001, 1002, 1003, 1005, 1006, 1015};
    for (int bit = 0; bit < 8; ++bit) {
        if ((m.mouse & (1u << bit)) == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "\x1b[?%uh", mouseModes[bit]);
        out += text;
    }
    if (m.bracketedPaste) out += "\x1b[?2004h";
    if (m.focusEvents) out += "\x1b[?1004h";
    if (m.cursorKeys) out += "\x1b[?1h";
    if (m.keypad) out += "\x1b=";
    out += "\x1b[?25l";
    if (host.shadow->altScreen()) {
        out += "\x1b[?1049h";
        Overlay none;
        none.resize(host.shadow->columns(), host.shadow->rows());
        host.renderer.invalidate();
        out += host.renderer.render(*host.shadow, none);
        return out + stateFromShadow(*host.shadow, false);
    }
    if (m.origin) return out + stateFromShadow(*host.shadow, false);
    return out + penAndModes(*host.shadow, false, false) + cursorLook(*host.shadow, false);
}

std::string takeScreenForCalculator() {
    const bool restoring = host.upOn == PopUpScreen::alternate1049;
    // The calculator draws with the cursor hidden, in ASCII, overwriting,
    // at absolute places; everything is put back from the shadow after.
    host.screenTaken = true;
    std::string out = enterPopUpScreen() + drawingState(*host.shadow, restoring);
    if (host.kitty) out += "\x1b[>11u";   // disambiguate, event types, all keys as escapes
    if (host.upOn == PopUpScreen::shadowRedraw) {
        host.renderer.begin(*host.shadow);
    } else {
        // An alternate screen of the calculator's own, drawn whole: the
        // shadow's copy of the program's screen, then the face.
        host.renderer.invalidate();
        host.repaint = true;
    }
    return out;
}

std::string giveScreenBackFromCalculator() {
    if (!host.screenTaken) return "";   // a stop before the screen was taken
    host.screenTaken = false;
    // The calculator's keyboard flags are on the stack of the screen it
    // drew on: off before that screen is left.
    std::string out = host.kitty ? "\x1b[<u" : "";
    if (host.upOn == PopUpScreen::shadowRedraw) {
        Overlay none;
        none.resize(host.shadow->columns(), host.shadow->rows());
        out += host.renderer.render(*host.shadow, none);
    } else {
        // The terminal shows again what it showed, every cell of it.
        out += leavePopUpScreen();
    }
    return out + stateFromShadow(*host.shadow, host.upOn == PopUpScreen::alternate1049);
}

// The shadow's cursor can be wrong where the terminal took a sequence the
// shadow does not know (or the other way round): the terminal says where
// its cursor is, so that it goes back there. Keys typed meanwhile are the
// calculator's. In origin mode the answer would count from the margins.
void findTheCursor() {
    if (host.tracker.modes().origin) return;
    askWhereTheCursorIs();
    const int64_t until = nowMs() + cursorAnswerMs;
    for (int64_t left = cursorAnswerMs; host.cursorReportWanted && left > 0; left = until - nowMs()) {
        waitForEvents(int(left), false, true);
        pumpKeys();
    }
    host.cursorReportWanted = false;   // no answer: the shadow's own stands
}

void beginSession() {
    host.up = true;
    host.bios.clearKeys();
    host.bios.resetKeys();
    host.encoder.reset();
    host.encoder.setReleasesReported(host.kitty);
    host.overlay.resize(host.layoutColumns, host.layoutRows);
    host.overlay.settle();
    findTheCursor();
    // A program on the alternate screen has the terminal's only other one.
    host.upOn = host.shadow->altScreen() ? PopUpScreen::shadowRedraw : host.popUpScreen;
    const ShadowCursor cursor = host.shadow->cursor();
    host.cursor = {uint8_t(cursor.visible ? 6 : 0x20), uint8_t(cursor.visible ? 7 : 0),
                   uint8_t(std::min(cursor.row, 255)), uint8_t(std::min(cursor.column, 255))};
    writeTerminal(takeScreenForCalculator() + mouseForCalculator());
}

void endSession() {
    if (!host.up) return;
    host.overlay.clear();
    host.overlay.settle();
    host.repaint = false;
    writeTerminal(giveScreenBackFromCalculator() + mouseForProgram());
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
