// The calculator while it is up: key source, dispatch and the pass loop.
#pragma once

#include "engine/calc_state.h"

// The keyboard operations of the engine.
bool keyWaiting();   // a key for the calculator waits in the BIOS buffer
KeyCode readKey();   // the character code, else the whole BIOS word
bool numLockOn();

// Num Lock is on, or keys typed before the keystroke that turned it off are
// still to be taken: the calculator stays up for another pass.
bool calculatorStaysUp();

// The wait of a key that reads a further key (FIX, STO, RCL, EEX, the math
// error report): polls for a key and for the calculator closing. False,
// with `key` untouched, when Num Lock went off and no key typed before
// that is left: the prompt ends and the calculator closes.
bool readPromptKey(KeyCode& key);

// Opens the window, runs passes while the calculator stays up, closes the
// window.
void mainLoop();
