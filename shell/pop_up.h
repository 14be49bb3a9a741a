// The bridge from an interrupt handler to the calculator.
#pragma once

// Switches to the program's own stack and runs popUpOnOwnStack there.
void popUp();

// Video memory, the mode check, and the main loop or the refusal tones.
void popUpOnOwnStack();
