// log and log10: x = 2^e * m with m in [sqrt(1/2), sqrt(2)), m near c = k/32,
// ln m = ln c + 2 atanh s with s = (m - c) / (m + c), |s| < 1/88.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/exp_log.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"

namespace dosmath {

namespace {

constexpr uint64_t kSqrt2Mantissa = 0x6a09e667f3bcdull;

// The logarithm of the arguments outside (0, inf): -inf at either zero,
// NaN below zero and for NaN, +inf at +inf. False for the ordinary ones.
bool logSpecial(double x, double& result) {
  if (isNaN(x)) { result = x; return true; }
  if (isZero(x)) { result = -infinity(); return true; }
  if (signBit(x)) { result = quietNaN(); return true; }
  if (isInfinite(x)) { result = x; return true; }
  return false;
}

}  // namespace

DD logOf(double x) {
  uint64_t b = bitsOf(x);
  int e = int(b >> 52) - 1023;
  if (e == -1023) {  // subnormal
    b = bitsOf(x * 0x1p54);
    e = int(b >> 52) - 1023 - 54;
  }
  uint64_t mantissa = b & kMantissaMask;
  uint64_t field = 1023;
  if (mantissa >= kSqrt2Mantissa) {
    field = 1022;
    e += 1;
  }
  double m = fromBits((field << 52) | mantissa);
  double c;
  int k = nearestInt(m * 32, c);  // 23..45
  c *= 0.03125;
  double num = m - c;  // exact
  DD den = twoSum(m, c);
  double inverse = 1.0 / den.hi;  // one division for s and its low part
  double s = num * inverse;
  DD sd = twoProd(s, den.hi);
  double sLo = (((num - sd.hi) - sd.lo) - s * den.lo) * inverse;
  double z = s * s;
  double tail = (s + s) * z * horner(z, kLogCoefficients, 4);
  const DD& lc = kLogThirtySeconds[k - 23];
  double ed = e;
  double exact = ed * kLn2Hi + lc.hi;  // multiples of 2^-42 below 2^10: exact
  DD sum = twoSum(exact, s + s);
  double small = ((ed * kLn2Lo + lc.lo) + (sLo + sLo)) + tail;
  return fastTwoSum(sum.hi, sum.lo + small);
}

double log(double x) {
  double special;
  if (logSpecial(x, special)) return special;
  return logOf(x).hi;
}

double log10(double x) {
  double special;
  if (logSpecial(x, special)) return special;
  return ddMul(logOf(x), kInvLn10).hi;
}

}  // namespace dosmath
