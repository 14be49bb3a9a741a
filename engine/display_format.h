// X as the 17-character display text: a pure function, no screen.
#pragma once

#include <cstdint>

#include "engine/calc_state.h"

struct DisplayText {
    char text[18];            // exactly 17 characters and a terminator
    double x;                 // X after formatting (hex mode folds it)
    MathErrorKind rangeError; // 0, or 3 overflow / 4 underflow (text unset)
};

DisplayText formatDisplay(double x, uint8_t hexMode, uint8_t fixDigits);

// The 32-bit value of a double: truncate toward zero, keep the low 32 bits.
int32_t value32(double v);

// Formats X into the display field; after a range error X := LAST X.
void showX();
