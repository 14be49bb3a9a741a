// DOS platform data and operations beyond the core's list: what the resident
// part and the transient installation (platform/dos/install/) share.
#pragma once

#include <cstdint>

#include "platform/dos/interrupt_entry.h"

// The InDOS flag's address; set by installation, read by the keyboard
// handler. (The vectors found at installation are in the ResidentRecord.)
extern FarPointer inDosFlag;

// Measures the delay loop against the BIOS timer tick (about 110 ms, with
// interrupts enabled). Called once, before installation.
void calibrateDelay();

// The delay loop (pc_timing.cpp): `count` rounds, or fewer when `untilTick`
// and the BIOS timer tick changes; the rounds run. pause runs loopsPerMs
// rounds a millisecond.
uint32_t delayLoop(uint32_t count, bool untilTick);
extern uint32_t loopsPerMs;

// INT 21h functions 35h and 25h (DS:DX = this program's segment:handler).
FarPointer getVector(uint8_t number);
void setVector(uint8_t number, void (*handler)());

// hookedVectors[which] (resident_record.h) := handler, the vector it held
// and the handler's offset kept in the ResidentRecord.
void hookVector(int which, void (*handler)());

// Paragraphs from the program segment prefix to the top of the stack: the
// part that stays resident (the linker's __resident_paragraphs).
extern "C" char __resident_paragraphs[];   // an address, not a value
inline uint16_t residentParagraphs() {
    return uint16_t(reinterpret_cast<uintptr_t>(__resident_paragraphs));
}

// The byte the unused stack space is filled with at start-up.
constexpr uint8_t stackPaint = 0xA5;
