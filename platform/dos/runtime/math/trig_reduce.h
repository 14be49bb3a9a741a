// Reduction of a trigonometric argument by multiples of pi/2.
#pragma once

#include "platform/dos/runtime/math/double_double.h"

namespace dosmath {

// For finite x: writes r (|r| <= pi/4 plus a hair) with x = n*pi/2 + r,
// accurate to about 2^-100 relative to r even next to a multiple of pi/2,
// and returns n mod 4.
int reduceByHalfPi(double x, DD& r);

}  // namespace dosmath
