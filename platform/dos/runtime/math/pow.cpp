// pow: b^e = e^(e * ln|b|) with ln|b| and the product in double-double,
// and the special cases of C99 Annex F.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/exp_log.h"
#include "platform/dos/runtime/math/math_bits.h"

namespace dosmath {

namespace {

// 0: not a whole number, 1: odd whole number, 2: even whole number.
int wholeKind(double e) {
  if (isInfinite(e) || floor(e) != e) return 0;
  if (magnitudeBits(e) >= 0x4340000000000000ull) return 2;  // |e| >= 2^53
  double half = e * 0.5;
  return floor(half) == half ? 2 : 1;
}

// b^e for |b| in {0, 1, inf} or e infinite, as Annex F wants it (b is
// not NaN, e not 0 nor NaN); returns false for the ordinary cases.
bool powSpecial(double b, double e, int kind, double& result) {
  double a = fabs(b);
  bool odd = kind == 1;
  uint64_t magnitude = magnitudeBits(a);
  const uint64_t one = 0x3ff0000000000000ull;
  if (isInfinite(e)) {
    if (magnitude == one) result = 1.0;
    else result = (magnitude < one) == signBit(e) ? infinity() : 0.0;
    return true;
  }
  if (magnitude == one && kind != 0) {  // (-1)^whole: e * ln 1 would split e and overflow
    result = odd ? -1.0 : 1.0;
    return true;
  }
  if (isZero(a) || isInfinite(a)) {
    bool large = isZero(a) == signBit(e);  // 0^negative and inf^positive
    result = large ? infinity() : 0.0;
    if (signBit(b) && odd) result = -result;
    return true;
  }
  return false;
}

}  // namespace

double pow(double b, double e) {
  if (isZero(e) || bitsOf(b) == 0x3ff0000000000000ull) return 1.0;  // x^0, 1^y
  if (isNaN(b) || isNaN(e)) return b + e;
  int kind = wholeKind(e);
  double special;
  if (powSpecial(b, e, kind, special)) return special;
  if (signBit(b) && kind == 0) return quietNaN();
  DD lnB = logOf(fabs(b));
  double estimate = e * lnB.hi;
  double r;
  if (magnitudeBits(estimate) >= 0x4087500000000000ull) {  // |estimate| >= 746
    r = signBit(estimate) ? 0.0 : infinity();
  } else {
    DD y = twoProd(e, lnB.hi);
    y = fastTwoSum(y.hi, y.lo + e * lnB.lo);
    r = expOf(y.hi, y.lo);
  }
  return signBit(b) && kind == 1 ? -r : r;
}

}  // namespace dosmath
