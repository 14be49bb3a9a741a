// The double-double cores shared by exp, log, log10 and pow.
#pragma once

#include "platform/dos/runtime/math/double_double.h"

namespace dosmath {

// e^(hi + lo), |lo| <= ulp(hi): +inf beyond the overflow threshold, 0 far
// below the subnormals; NaN stays NaN.
double expOf(double hi, double lo);

// ln x for finite x > 0 (subnormals included) to about 2^-66 relative.
DD logOf(double x);

}  // namespace dosmath
