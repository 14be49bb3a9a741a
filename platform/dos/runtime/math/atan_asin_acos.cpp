// atan, asin and acos through one double-double angle of a ratio y/x:
// the ratio is brought to [0, 1], then to within 1/16 of a multiple c of
// 1/8 by atan v = atan c + atan((v - c) / (1 + v c)), and a Taylor series
// finishes.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/double_double.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"

namespace dosmath {

namespace {

// atan v for 0 <= v <= 1.
[[gnu::noinline]] DD atanUnit(DD v) {
  double c;
  int j = nearestInt(v.hi * 8, c);
  c *= 0.125;
  DD num = fastTwoSum(v.hi - c, v.lo);  // v.hi - c is exact
  DD den = ddAddD(ddMulD(v, c), 1.0);
  DD u = ddDiv(num, den);  // |u| <= 1/16
  // atan u = u + u^3 * (-1/3 + z * A(z)), cut after u^15. The u^3 part is
  // below 2^-9 of u, so plain doubles keep it to 2^-61 of the result.
  double z = u.hi * u.hi;
  double cubic = u.hi * z * horner(z, kAtanCoefficients, 7);
  return ddAdd(kAtanEighths[j], fastTwoSum(u.hi, u.lo + cubic));
}

// The angle of the point (x, y), x >= 0, y >= 0, not both 0, in [0, pi/2].
[[gnu::noinline]] DD angleOf(DD y, DD x) {
  if (y.hi <= x.hi) return atanUnit(ddDiv(y, x));
  return ddAdd(kHalfPi, ddNeg(atanUnit(ddDiv(x, y))));
}

// sqrt(1 - a^2) for 0 <= a <= 1, as a double-double.
[[gnu::noinline]] DD cathetus(double a) {
  DD d;
  if (a >= 0.5) {
    d = ddMulD(twoSum(1.0, a), 1.0 - a);  // 1 - a is exact here
  } else {
    d = ddAddD(ddNeg(twoProd(a, a)), 1.0);
  }
  return ddSqrt(d);
}

bool isTiny(double x) { return (bitsOf(x) & ~kSignBit) < 0x3e40000000000000ull; }  // |x| < 2^-27

}  // namespace

double atan(double x) {
  if (isNaN(x)) return x;
  double a = fabs(x);
  if (isTiny(x)) return x;
  double r;
  if (a > 0x1p60) {
    // pi/2 - 1/a, and 1/a is below half an ulp of pi/2 beyond 2^60
    r = kHalfPi.hi + (kHalfPi.lo - 1.0 / a);
  } else {
    r = a <= 1.0 ? atanUnit(DD{a, 0}).hi : angleOf(DD{a, 0}, DD{1.0, 0}).hi;
  }
  return x < 0 ? -r : r;
}

double asin(double x) {
  double a = fabs(x);
  if (!(a <= 1.0)) return (x - x) / (x - x);  // NaN, also for NaN
  if (isTiny(x)) return x;
  double r = angleOf(DD{a, 0}, cathetus(a)).hi;
  return x < 0 ? -r : r;
}

double acos(double x) {
  double a = fabs(x);
  if (!(a <= 1.0)) return (x - x) / (x - x);
  DD r = angleOf(cathetus(a), DD{a, 0});
  if (x < 0) r = ddAdd(kPi, ddNeg(r));
  return r.hi;
}

}  // namespace dosmath
