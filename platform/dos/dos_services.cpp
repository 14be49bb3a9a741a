// DOS services the resident handlers use: the InDOS flag, the chaining to
// the handlers found at installation, interrupts and the pop-up's stack.
#include "platform/dos/dos_platform.h"
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/resident_record.h"
#include "shell/platform.h"

ResidentRecord residentRecord = {
    {recordSignature[0], recordSignature[1], recordSignature[2], recordSignature[3],
     recordSignature[4], recordSignature[5], recordSignature[6], recordSignature[7]},
    {},
    {}};
FarPointer inDosFlag;

namespace platform {

bool inDos() { return pc::farRead8(inDosFlag.segment, inDosFlag.offset) != 0; }

void callPreviousKeyboardHandler() { chainInterrupt(&residentRecord.previous[0]); }
void callPreviousIdleHandler() { chainInterrupt(&residentRecord.previous[1]); }

void enableInterrupts() { pc::sti(); }
void disableInterrupts() { pc::cli(); }

void runOnOwnStack() { runOnOwnStackEntry(); }

}  // namespace platform
