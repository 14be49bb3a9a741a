// The program's entry after the start-up code: calibrate, then install.
#include "platform/dos/dos_platform.h"
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "shell/install.h"

extern "C" void dosMain() {
    programSegment = pc::programSegment();
    calibrateDelay();
    install();
}
