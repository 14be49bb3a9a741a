// From the entry stubs into the resident shell, on our own stack.
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/runtime/startup/float_kind.h"
#include "shell/handlers.h"
#include "shell/pop_up.h"

namespace {

// The interrupted program's coprocessor state (the 16-bit FNSAVE image is
// 94 bytes). The calculator must neither see its control word (unmasked
// exceptions would trap in the middle of a pop-up) nor leave its registers
// changed.
uint8_t interruptedX87[108];

void saveInterruptedX87() {
    asm volatile("fnsave %0" : "=m"(interruptedX87));
    dosrt::initX87();
}

void restoreInterruptedX87() {
    asm volatile("frstor %0" : : "m"(interruptedX87));
}

}  // namespace

extern "C" void numletKeyboardInterrupt() { keyboardHandler(); }
extern "C" void numletIdleInterrupt() { idleHandler(); }

extern "C" void numletPopUp() {
    // Read once: the kind of arithmetic is fixed at start-up.
    const bool x87 = dosrtUseX87 != 0;
    if (x87) saveInterruptedX87();
    popUpOnOwnStack();
    if (x87) restoreInterruptedX87();
}
