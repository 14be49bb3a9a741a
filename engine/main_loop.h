// The calculator while it is up: key source, dispatch and the pass loop.
#pragma once

#include "engine/calc_state.h"

// The three keyboard operations of the engine.
bool keyWaiting();
KeyCode readKey();   // the character code, else the whole BIOS word
bool numLockOn();

// Opens the window, runs passes while Num Lock is on, closes the window.
void mainLoop();
