// DOS platform operations beyond the core's list, used by the program's entry.
#pragma once

#include <cstdint>

// Measures the delay loop against the BIOS timer tick (about 110 ms, with
// interrupts enabled). Called once, before installation.
void calibrateDelay();

// The size of this program's memory block in paragraphs, from its memory
// control block (one paragraph below the program segment prefix).
uint16_t memoryBlockParagraphs();

// The byte the unused stack space is filled with at start-up.
constexpr uint8_t stackPaint = 0xA5;
