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

// After delivery, so a Num Lock keystroke has already toggled the flag.
// Interrupts are off from the test until `busy` is set.
void activateIfAsked() {
    platform::disableInterrupts();
    const uint8_t busy = calc.busy;
    const bool numLock = busy == 0 && platform::numLockOn();
    const bool dosBusy = numLock && platform::inDos();
    runSteps(activate(busy, numLock, dosBusy));
    platform::enableInterrupts();
}

}  // namespace

void keyboardHandler() {
    platform::enableInterrupts();
    watchAndDeliver();
    activateIfAsked();
}
