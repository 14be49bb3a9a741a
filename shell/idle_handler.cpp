// The INT 28h handler: chain first, then serve a pending pop-up.
#include "engine/calc_state.h"
#include "shell/handlers.h"
#include "shell/keyboard_decision.h"
#include "shell/platform.h"
#include "shell/shell_steps.h"

void idleHandler() {
    platform::callPreviousIdleHandler();
    // Interrupts stay off except during popUp, so `busy` is set right after
    // the test and cleared with them off.
    platform::disableInterrupts();
    runSteps(serveIdle(calc.popupPending));
}
