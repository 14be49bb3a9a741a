// The calculator while it is up: one pass per key, until Num Lock goes off.
#include "engine/main_loop.h"

#include "engine/dispatch_table.h"
#include "engine/display_format.h"
#include "engine/stack_entry.h"
#include "face/face.h"
#include "face/window.h"

namespace {

// Digits are entered after their flash: decimal digits on page 0, the
// hexadecimal letters A..F (KeyIndex 7..12) on page 1.
bool isDigitStep(KeyIndex flashed) {
    if (calc.page == 0) return flashed >= 6 && flashed <= 15;
    if (calc.page == 1) return flashed >= 7 && flashed <= 12;
    return false;
}

void runPass() {
    if (calc.page != 0 && loop.revertPage) {
        calc.page = 0;
        drawFace();
        loop.revertPage = false;
    }
    stepWindow();
    if (!keyWaiting()) return;

    const KeyCode key = readKey();
    loop.redisplay = true;
    loop.revertPage = true;
    const KeyRow* row = findKeyRow(key);
    if (row == nullptr) {
        calc.flashKey = 0;
    } else {
        calc.flashKey = row->flash;
        // A page beyond 2 cannot come from the keys; read it as page 0.
        row->onPage[calc.page <= 2 ? calc.page : 0]();
    }
    if (calc.flashKey != 0) flashLabel(calc.flashKey);
    if (isDigitStep(calc.flashKey)) enterDigit(key);
    if (loop.redisplay) showX();
}

}  // namespace

void mainLoop() {
    loop.revertPage = false;
    loop.pointEntered = false;
    loop.redisplay = true;
    calc.closing = 0;   // a Num Lock keystroke of an earlier pop-up, or of the tones
    openWindow();
    while (calculatorStaysUp()) runPass();
    closeWindow();
}
