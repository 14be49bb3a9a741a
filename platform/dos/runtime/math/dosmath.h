// The DOS build's mathematical functions on IEEE doubles.
//
// Written for 16-bit real mode without a C library: plain double arithmetic
// (software or x87 set to 53-bit precision), integer bit work, no long double,
// no fused multiply-add. Within 1 ulp of the correctly rounded result for
// every argument the calculator passes (sin/cos/tan |x| < 2^53, exp between
// its overflow and underflow bounds, log/log10 x > 0, pow with e*ln|b| in the
// same bounds); elsewhere they follow C99 Annex F for zeros, infinities and
// NaNs, never trap and never loop.
#pragma once

namespace dosmath {

double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);   // NaN for |x| > 1
double acos(double x);   // NaN for |x| > 1
double atan(double x);
double exp(double x);    // +inf above ln(DBL_MAX), +0 far below the subnormals
double log(double x);    // natural; -inf at +-0, NaN below 0
double log10(double x);  // exact at the powers of ten
double pow(double base, double exponent);
double sqrt(double x);   // correctly rounded; sqrt(-0) = -0
double floor(double x);
double fabs(double x);

}  // namespace dosmath
