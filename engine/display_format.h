// X as the 17-character display text: a pure function, no screen.
#pragma once

#include <cstdint>

#include "engine/calc_state.h"

struct DisplayText {
    char text[18];            // exactly 17 characters and a terminator
    double x;                 // X after formatting (hex mode folds it)
    MathErrorKind rangeError; // 0, or 3 overflow / 4 underflow (text blank)
};

// Hexadecimal form when hexMode is set, else the zero, fixed-point or
// scientific form; an exponent beyond -99..99 is a range error, and so is an
// infinite or NaN X. A fixDigits above 9 counts as 9.
DisplayText formatDisplay(double x, uint8_t hexMode, uint8_t fixDigits);

// The 32-bit value of a double: truncate toward zero, keep the low 32 bits
// as a signed number. Any finite magnitude, 2^63 and beyond included, gives
// the low 32 bits of its whole number; an infinity or NaN gives 0.
int32_t value32(double v);

// Formats X into the display field; after a range error (reported, with a
// key wait) X := LAST X, or 0 should LAST X be unshowable too.
void showX();
