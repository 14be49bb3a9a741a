// The program's entry after the start-up code: calibrate, then install.
#include "platform/dos/dos_platform.h"
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "shell/install.h"

namespace {

// Fills the unused part of the stack (both its uses) with a pattern, so that how deep
// they were ever used can be read from memory later (tests and bench/).
void paintStacks() {
    uint8_t* below;
    asm volatile("movl %%esp, %0" : "=r"(below));
    below -= 64;   // this function's own frame and the calls to come
    for (uint8_t* p = reinterpret_cast<uint8_t*>(__stack_bottom); p < below; ++p)
        *p = stackPaint;
}

}  // namespace

extern "C" void dosMain() {
    programSegment = pc::programSegment();
    freeStackTop = (uint32_t(reinterpret_cast<uintptr_t>(__stack_bottom)) + interruptStackSize) & ~3u;
    paintStacks();
    calibrateDelay();
    install();
}
