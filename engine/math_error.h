// Math error messages in the display, and the guarded math functions.
#pragma once

#include "engine/calc_state.h"

// The kinds with a message of their own; any other kind shows its number.
constexpr MathErrorKind domainError = 1;
constexpr MathErrorKind singularityError = 2;
constexpr MathErrorKind overflowError = 3;
constexpr MathErrorKind underflowError = 4;
constexpr MathErrorKind noSignificanceError = 5;

// Shows the kind's message in the display field, waits for a key (taken and
// otherwise ignored), clears flashKey and returns 0.0.
double reportMathError(MathErrorKind kind);

// Math functions that test their argument first and report instead of
// computing when it is out of range. A namespace of their own keeps them
// apart from the standard library's names.
namespace guarded {
double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
double exp(double x);
double log(double x);
double log10(double x);
double pow(double base, double exponent);
double sqrt(double x);
}  // namespace guarded
