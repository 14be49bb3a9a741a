// The bridge from an interrupt handler to the calculator.
#pragma once

#include <cstdint>

// Switches to the program's own stack and runs popUpOnOwnStack there.
// The caller has set `busy`; interrupts are enabled.
void popUp();

// Video memory, the mode check, and the main loop or the refusal tones
// (1000, 1250, 1500 Hz, 150 ms each, then the speaker off).
void popUpOnOwnStack();

// Modes 2, 3 and 7: the 80 x 25 text modes the calculator draws in.
bool acceptedVideoMode(uint8_t mode);

// How many times the main loop has run since loading (refusals not counted).
extern uint16_t calculatorRuns;
