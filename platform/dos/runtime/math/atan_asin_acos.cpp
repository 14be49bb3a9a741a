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
[[gnu::noinline]] DD atanUnit(const DD& v) {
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
[[gnu::noinline]] DD angleOf(const DD& y, const DD& x) {
  if (y.hi <= x.hi) return atanUnit(ddDiv(y, x));
  return ddAdd(kHalfPi, ddNeg(atanUnit(ddDiv(x, y))));
}

// sqrt(1 - a^2) for 0 <= a <= 1, as a double-double.
[[gnu::noinline]] DD cathetus(double a) {
  DD d;
  if (magnitudeBits(a) >= 0x3fe0000000000000ull) {  // a >= 1/2
    d = ddMulD(twoSum(1.0, a), 1.0 - a);  // 1 - a is exact here
  } else {
    d = ddAddD(ddNeg(twoProd(a, a)), 1.0);
  }
  return ddSqrt(d);
}

bool isTiny(double x) { return magnitudeBits(x) < 0x3e40000000000000ull; }  // |x| < 2^-27
bool beyondOne(double x) { return magnitudeBits(x) > 0x3ff0000000000000ull; }  // |x| > 1 or NaN

}  // namespace

double atan(double x) {
  if (isNaN(x)) return x;
  double a = fabs(x);
  if (isTiny(x)) return x;
  double r;
  if (magnitudeBits(a) > 0x43b0000000000000ull) {  // a > 2^60
    // pi/2 - 1/a, and 1/a is below half an ulp of pi/2 beyond 2^60
    r = kHalfPi.hi + (kHalfPi.lo - 1.0 / a);
  } else {
    r = beyondOne(a) ? angleOf(DD{a, 0}, DD{1.0, 0}).hi : atanUnit(DD{a, 0}).hi;
  }
  return signBit(x) ? -r : r;
}

namespace {

// asin x, or acos x when cosine is set: the angle of (sqrt(1 - x^2), x).
double arcOfSine(double x, bool cosine) {
  if (isNaN(x)) return x;
  if (beyondOne(x)) return quietNaN();
  if (!cosine && isTiny(x)) return x;
  double a = fabs(x);
  DD sine{a, 0};
  DD cosineOf = cathetus(a);
  if (!cosine) {
    double r = angleOf(sine, cosineOf).hi;
    return signBit(x) ? -r : r;
  }
  DD r = angleOf(cosineOf, sine);
  if (signBit(x)) r = ddAdd(kPi, ddNeg(r));
  return r.hi;
}

}  // namespace

double asin(double x) { return arcOfSine(x, false); }
double acos(double x) { return arcOfSine(x, true); }

}  // namespace dosmath
