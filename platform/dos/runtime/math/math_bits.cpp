// Powers of two and polynomial evaluation for the DOS math functions.
#include "platform/dos/runtime/math/math_bits.h"

namespace dosmath {

double scaleByPowerOf2(double x, int n) {
  if (n > 1023) {
    x *= 0x1p1023;
    n -= 1023;
    if (n > 1023) n = 1023;  // overflows to infinity, as it should
    return x * powerOf2(n);
  }
  if (n < -1022) {
    // Scale exactly into the normal range first, so that the step into the
    // subnormals is the only rounding.
    if (n < -1122) n = -1122;
    return (x * powerOf2(n + 100)) * 0x1p-100;
  }
  return x * powerOf2(n);
}

double horner(double x, const double* c, int n) {
  double r = c[n - 1];
  for (int i = n - 2; i >= 0; --i) r = r * x + c[i];
  return r;
}

}  // namespace dosmath
