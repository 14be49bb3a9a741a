// Reading the calculator's display text back: for any X, the 17 characters
// formatDisplay gives must show X, as a person would read them.
#pragma once

#include <cstdint>

namespace fuzz {

// Formats `x` as the display does and fails unless the text is 17 printable
// characters that read back as X: hexadecimal, the low 32 bits of X's whole
// part; fixed point, X within half a unit of the last decimal shown;
// scientific, a mantissa of nine decimals and an exponent -99..99 within
// 1e-9 of X; blank only for a range error, when X is infinite, NaN or its
// exponent lies beyond -99..99.
void checkDisplayReading(double x, uint8_t hexMode, uint8_t fixDigits);

}  // namespace fuzz
