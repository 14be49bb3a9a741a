// The C library names of the math functions, for the DOS build only: the
// core calls ::sin and friends, which here are the dosmath ones.
#include "platform/dos/runtime/math/dosmath.h"

extern "C" {

double sin(double x) { return dosmath::sin(x); }
double cos(double x) { return dosmath::cos(x); }
double tan(double x) { return dosmath::tan(x); }
double asin(double x) { return dosmath::asin(x); }
double acos(double x) { return dosmath::acos(x); }
double atan(double x) { return dosmath::atan(x); }
double exp(double x) { return dosmath::exp(x); }
double log(double x) { return dosmath::log(x); }
double log10(double x) { return dosmath::log10(x); }
double pow(double b, double e) { return dosmath::pow(b, e); }
double sqrt(double x) { return dosmath::sqrt(x); }
double floor(double x) { return dosmath::floor(x); }
double fabs(double x) { return dosmath::fabs(x); }

}
