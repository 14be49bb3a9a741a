// sin, cos and tan: exact reduction by pi/2, then Taylor series on
// |r| <= pi/4 with the leading terms in double-double.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/double_double.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"
#include "platform/dos/runtime/math/trig_reduce.h"

namespace dosmath {

namespace {

// sin r = r + r^3 * (-1/6 + z * S(z)), z = r^2 (given); the series is cut after
// r^17, whose successor is below 2^-63 of the result at pi/4.
[[gnu::noinline]] DD sinKernel(const DD& r, const DD& z) {
  double tail = z.hi * horner(z.hi, kSinCoefficients, 7);
  DD p = ddAddD(kMinusSixth, tail);
  return ddAdd(r, ddMul(ddMul(r, z), p));
}

// cos r = 1 - z/2 + z^2 * C(z), cut after r^18.
[[gnu::noinline]] DD cosKernel(const DD& z) {
  double tail = z.hi * z.hi * horner(z.hi, kCosCoefficients, 8);
  DD halfZ = DD{-0.5 * z.hi, -0.5 * z.lo};
  return ddAddD(ddAddD(halfZ, 1.0), tail);
}

enum Trig { kSine, kCosine, kTangent };

// sin x = (-1)^(n/2) * (n even ? sin r : cos r) for x = n pi/2 + r, and
// cos x = sin(x + pi/2): the quadrant moved by one.
double trig(double x, Trig which) {
  if (exponentField(x) == 0x7ff) return x - x;  // NaN from inf, NaN stays NaN
  if ((bitsOf(x) & ~kSignBit) < 0x3e40000000000000ull) {  // |x| < 2^-27
    return which == kCosine ? 1.0 : x;
  }
  DD r;
  int quadrant = reduceByHalfPi(x, r);
  DD z = ddMul(r, r);
  if (which == kTangent) {
    DD s = sinKernel(r, z);
    DD c = cosKernel(z);
    if (quadrant & 1) return -ddDiv(c, s).hi;
    return ddDiv(s, c).hi;
  }
  if (which == kCosine) ++quadrant;
  double v = (quadrant & 1) ? cosKernel(z).hi : sinKernel(r, z).hi;
  return (quadrant & 2) ? -v : v;
}

}  // namespace

double sin(double x) { return trig(x, kSine); }
double cos(double x) { return trig(x, kCosine); }
double tan(double x) { return trig(x, kTangent); }

}  // namespace dosmath
