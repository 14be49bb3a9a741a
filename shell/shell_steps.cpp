// Carrying out a handler decision: single-byte stores and the pop-up.
#include "shell/shell_steps.h"

#include "engine/calc_state.h"
#include "shell/platform.h"
#include "shell/pop_up.h"

// Applies the writes strictly in list order, so a busy store listed before popUp is already in
// place when keyboard interrupts arrive during the calculator's run, and anything listed after
// popUp waits until the calculator returns.
void runSteps(const StepList& steps) {
    for (uint8_t i = 0; i < steps.count; ++i) {
        const StepWrite& write = steps.writes[i];
        switch (write.step) {
            case ShellStep::setMoving: calc.moving = write.value; break;
            case ShellStep::setMoveDirection: calc.moveDirection = write.value; break;
            case ShellStep::setExtendedPrefix: calc.extendedPrefix = write.value; break;
            case ShellStep::setBusy: calc.busy = write.value; break;
            case ShellStep::setPopupPending: calc.popupPending = write.value; break;
            case ShellStep::popUp:
                // Without a popUp step the interrupt flag stays as the caller left it.
                platform::enableInterrupts();
                popUp();
                platform::disableInterrupts();
                break;
        }
    }
}
