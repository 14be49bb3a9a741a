// Carrying out a handler decision on the one CalcState.
#pragma once

#include "shell/keyboard_decision.h"

// Makes each store of `steps` in order, one byte each. popUp runs with
// interrupts enabled and returns with them disabled, so the caller decides
// and stores with interrupts disabled and no keyboard interrupt can fall
// between the test and the setting of `busy`.
void runSteps(const StepList& steps);
