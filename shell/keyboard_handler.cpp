// The INT 9 handler: key watch, delivery to the BIOS or consumption, then
// activation once the BIOS has seen the byte.
#include "engine/calc_state.h"
#include "shell/handlers.h"
#include "shell/keyboard_decision.h"
#include "shell/platform.h"
#include "shell/shell_steps.h"

namespace {

// Before delivery: the keyboard controller holds back further keyboard
// interrupts until the end of interrupt, so only this byte is in play.
void watchAndDeliver() {
    const uint8_t busy = calc.busy;
    const uint8_t byte = busy == 1 ? platform::keyboardPort() : 0;
    const KeyWatch watch = watchKey({busy, calc.moving, calc.extendedPrefix}, byte);
    runSteps(watch.steps);
    if (watch.consume)
        platform::acknowledgeKey();
    else
        platform::callPreviousKeyboardHandler();   // the BIOS ends the interrupt
}

// Under a running pop-up, the keystroke that turns Num Lock off closes the
// calculator, but only once it has taken every key typed before it: the
// buffer's tail now marks where those keys end. Num Lock on again before
// the calculator has closed makes every key its own again.
void noteClosingKeystroke(bool numLockBefore) {
    const bool numLockNow = platform::numLockOn();
    if (numLockBefore && !numLockNow) {
        calc.closingTail = platform::keyBufferTail();
        calc.closing = 1;
    } else if (!numLockBefore && numLockNow) {
        calc.closing = 0;
    }
}

// After delivery, so a Num Lock keystroke has already toggled the flag.
// Interrupts are off from the test until `busy` is set.
void activateIfAsked(bool popUpRunning, bool numLockBefore) {
    platform::disableInterrupts();
    if (popUpRunning) noteClosingKeystroke(numLockBefore);
    const uint8_t busy = calc.busy;
    const bool numLock = busy == 0 && platform::numLockOn();
    const bool dosBusy = numLock && platform::inDos();
    runSteps(activate(busy, numLock, dosBusy));
    platform::enableInterrupts();
}

}  // namespace

void keyboardHandler() {
    platform::enableInterrupts();
    const bool popUpRunning = calc.busy == 1;
    const bool numLockBefore = popUpRunning && platform::numLockOn();
    watchAndDeliver();
    activateIfAsked(popUpRunning, numLockBefore);
}
