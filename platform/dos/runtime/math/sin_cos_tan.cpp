// sin, cos and tan: exact reduction by pi/2, then Taylor series on
// |r| <= pi/4 with the leading terms in double-double.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/double_double.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"
#include "platform/dos/runtime/math/trig_reduce.h"

namespace dosmath {

namespace {

// sin r = r + r^3 * (-1/6 + z * S(z)), z = r^2; the series is cut after
// r^17, whose successor is below 2^-63 of the result at pi/4.
[[gnu::noinline]] DD sinKernel(DD r) {
  DD z = ddMul(r, r);
  double tail = z.hi * horner(z.hi, kSinCoefficients, 7);
  DD p = ddAddD(kMinusSixth, tail);
  return ddAdd(r, ddMul(ddMul(r, z), p));
}

// cos r = 1 - z/2 + z^2 * C(z), cut after r^18.
[[gnu::noinline]] DD cosKernel(DD r) {
  DD z = ddMul(r, r);
  double tail = z.hi * z.hi * horner(z.hi, kCosCoefficients, 8);
  DD halfZ = DD{0.5 * z.hi, 0.5 * z.lo};
  DD c = ddAddD(ddNeg(halfZ), 1.0);
  return ddAddD(c, tail);
}

bool isTiny(double x) { return (bitsOf(x) & ~kSignBit) < 0x3e40000000000000ull; }  // |x| < 2^-27
bool isInfOrNaN(double x) { return exponentField(x) == 0x7ff; }
double notANumber(double x) { return x - x; }  // NaN from inf, NaN stays NaN

}  // namespace

double sin(double x) {
  if (isInfOrNaN(x)) return notANumber(x);
  if (isTiny(x)) return x;
  DD r;
  switch (reduceByHalfPi(x, r)) {
    case 0: return sinKernel(r).hi;
    case 1: return cosKernel(r).hi;
    case 2: return -sinKernel(r).hi;
    default: return -cosKernel(r).hi;
  }
}

double cos(double x) {
  if (isInfOrNaN(x)) return notANumber(x);
  if (isTiny(x)) return 1.0;
  DD r;
  switch (reduceByHalfPi(x, r)) {
    case 0: return cosKernel(r).hi;
    case 1: return -sinKernel(r).hi;
    case 2: return -cosKernel(r).hi;
    default: return sinKernel(r).hi;
  }
}

double tan(double x) {
  if (isInfOrNaN(x)) return notANumber(x);
  if (isTiny(x)) return x;
  DD r;
  int quadrant = reduceByHalfPi(x, r);
  DD s = sinKernel(r);
  DD c = cosKernel(r);
  if (quadrant & 1) return -ddDiv(c, s).hi;
  return ddDiv(s, c).hi;
}

}  // namespace dosmath
