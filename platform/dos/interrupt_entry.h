// What the entry stubs (interrupt_entry.S) and the C++ side of the DOS
// platform share.
#pragma once

#include <cstdint>

#include "platform/dos/runtime/startup/dos_program.h"

// The interrupt stack: the lowest bytes of the program's stack.
constexpr uint16_t interruptStackSize = 768;

extern "C" {

// A real-mode far address as an interrupt vector holds it.
struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

// A stack as LSS loads it: 32-bit offset, then segment.
struct __attribute__((packed)) StackPointer {
    uint32_t pointer;
    uint16_t segment;
};

// Set once at installation, a little below its stack pointer (see
// recordOwnStack); every pop-up starts here.
extern StackPointer ownStack;
// This program's segment: an entry stub that finds SS equal to it is
// already on one of our stacks. Set before any vector is hooked.
extern uint16_t programSegment;

// Where the stubs move to from a foreign stack; see interrupt_entry.S.
extern uint32_t freeStackTop;

// The stubs whose offsets go into the INT 9, INT 28h and INT 2Fh vectors.
void keyboardEntry();
void idleEntry();
void multiplexEntry();

// Flags pushed, interrupts off, far call through *vector.
DOS_STACK_ARGUMENTS void chainInterrupt(const FarPointer* vector);
// Switches to ownStack, calls numletPopUp, switches back.
void runOnOwnStackEntry();

// Called by the stubs, on our own stack (interrupt_glue.cpp).
void numletKeyboardInterrupt();
void numletIdleInterrupt();
void numletPopUp();

}  // extern "C"
