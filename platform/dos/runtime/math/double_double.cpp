// Double-double operations built from round-to-nearest double arithmetic.
#include "platform/dos/runtime/math/double_double.h"

#include "platform/dos/runtime/math/dosmath.h"

namespace dosmath {

[[gnu::noinline]] DD twoSum(double a, double b) {
  double s = a + b;
  double bb = s - a;
  return DD{s, (a - (s - bb)) + (b - bb)};
}

[[gnu::noinline]] DD fastTwoSum(double a, double b) {
  double s = a + b;
  return DD{s, b - (s - a)};
}

// Veltkamp's split into two halves of at most 26 bits each, so that every
// partial product below is exact.
[[gnu::noinline]] static DD split(double a) {
  double c = 134217729.0 * a;  // 2^27 + 1
  double hi = c - (c - a);
  return DD{hi, a - hi};
}

[[gnu::noinline]] DD twoProd(double a, double b) {
  double p = a * b;
  DD x = split(a);
  DD y = split(b);
  double err = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return DD{p, err};
}

DD ddAdd(const DD& a, const DD& b) {
  DD s = twoSum(a.hi, b.hi);
  return fastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

DD ddAddD(const DD& a, double b) {
  DD s = twoSum(a.hi, b);
  return fastTwoSum(s.hi, s.lo + a.lo);
}

DD ddMul(const DD& a, const DD& b) {
  DD p = twoProd(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD ddMulD(const DD& a, double b) {
  DD p = twoProd(a.hi, b);
  return fastTwoSum(p.hi, p.lo + a.lo * b);
}

// One division only (in software a division costs as much as ten
// multiplications): q need not be the rounded quotient, the rest mends it.
DD ddDiv(const DD& a, const DD& b) {
  double inverse = 1.0 / b.hi;
  double q = a.hi * inverse;
  DD qb = ddMulD(b, q);
  // a.hi - qb.hi is exact: the two are within a few ulps of each other.
  double rest = ((a.hi - qb.hi) - qb.lo) + a.lo;
  return fastTwoSum(q, rest * inverse);
}

DD ddSqrt(const DD& a) {
  if (a.hi <= 0) return DD{0, 0};
  double s = sqrt(a.hi);
  DD ss = twoProd(s, s);
  double rest = ((a.hi - ss.hi) - ss.lo) + a.lo;
  return fastTwoSum(s, rest / (s + s));
}

}  // namespace dosmath
