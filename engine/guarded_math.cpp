// The guarded math functions: argument tests first, the library function after.
#include <cmath>

#include "engine/math_error.h"

namespace {

constexpr double twoPow53 = 9007199254740992.0;
constexpr double twoPow63 = 9223372036854775808.0;
// e^x leaves the normal doubles beyond these two exact values.
constexpr double expHigh = 709.7822265625;
constexpr double expLow = -708.39599609375;

bool isWhole(double v) { return ::floor(v) == v; }

// Past 2^53 a double is an even whole number, so no digit of a sine of it
// means anything.
bool tooLargeForTrig(double x) { return ::fabs(x) >= twoPow53; }

}  // namespace

namespace guarded {

double sin(double x) { return tooLargeForTrig(x) ? reportMathError(noSignificanceError) : ::sin(x); }
double cos(double x) { return tooLargeForTrig(x) ? reportMathError(noSignificanceError) : ::cos(x); }
double tan(double x) { return tooLargeForTrig(x) ? reportMathError(noSignificanceError) : ::tan(x); }

double asin(double x) { return ::fabs(x) > 1.0 ? reportMathError(domainError) : ::asin(x); }
double acos(double x) { return ::fabs(x) > 1.0 ? reportMathError(domainError) : ::acos(x); }
double atan(double x) { return ::atan(x); }

double exp(double x) {
    if (x >= expHigh) return reportMathError(overflowError);
    if (x <= expLow) return reportMathError(underflowError);
    return ::exp(x);
}

double log(double x) {
    if (x == 0.0) return reportMathError(singularityError);
    if (x < 0.0) return reportMathError(domainError);
    return ::log(x);
}

double log10(double x) {
    if (x == 0.0) return reportMathError(singularityError);
    if (x < 0.0) return reportMathError(domainError);
    return ::log10(x);
}

double sqrt(double x) { return x < 0.0 ? reportMathError(domainError) : ::sqrt(x); }

double pow(double base, double exponent) {
    if (base == 0.0) {
        if (exponent > 0.0) return 0.0;
        return reportMathError(domainError);
    }
    if (exponent == 0.0) return 1.0;
    const bool negativeBase = base < 0.0;
    if (negativeBase && (!isWhole(exponent) || ::fabs(exponent) >= twoPow63)) {
        // The error result stands in for ln|b|, so the power comes out as e^0.
        reportMathError(domainError);
        return 1.0;
    }
    const double magnitude = ::fabs(base);
    const double logOfPower = exponent * ::log(magnitude);
    if (logOfPower >= expHigh) return reportMathError(overflowError);
    if (logOfPower <= expLow) return reportMathError(underflowError);
    const double power = ::pow(magnitude, exponent);
    if (!negativeBase) return power;
    // The exponent is whole and below 2^63 here: odd exactly when half of it
    // is not whole.
    return isWhole(exponent / 2.0) ? power : -power;
}

}  // namespace guarded
