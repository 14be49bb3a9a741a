// pow: b^e = e^(e * ln|b|) with ln|b| and the product in double-double,
// and the special cases of C99 Annex F.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/exp_log.h"
#include "platform/dos/runtime/math/math_bits.h"

namespace dosmath {

namespace {

const double kInfinity = __builtin_inf();

bool isInfinite(double x) { return (bitsOf(x) & ~kSignBit) == kExponentMask; }

// 0: not a whole number, 1: odd whole number, 2: even whole number.
int wholeKind(double e) {
  if (isInfinite(e) || floor(e) != e) return 0;
  if (fabs(e) >= 0x1p53) return 2;
  double half = e * 0.5;
  return floor(half) == half ? 2 : 1;
}

// |b|^e for |b| in {0, 1, inf} or e infinite, as Annex F wants it (b is
// not NaN, e not 0 nor NaN); returns false for the ordinary cases.
bool powSpecial(double b, double e, int kind, double& result) {
  double a = fabs(b);
  bool odd = kind == 1;
  if (isInfinite(e)) {
    if (a == 1.0) result = 1.0;
    else result = (a < 1.0) == (e < 0) ? kInfinity : 0.0;
    return true;
  }
  if (a == 0.0 || isInfinite(a)) {
    bool large = (a == 0.0) == (e < 0);  // 0^negative and inf^positive
    result = large ? kInfinity : 0.0;
    if (b < 0 || (bitsOf(b) & kSignBit)) result = odd ? -result : result;
    return true;
  }
  return false;
}

}  // namespace

double pow(double b, double e) {
  if (e == 0) return 1.0;
  if (b == 1.0) return 1.0;
  if (isNaN(b) || isNaN(e)) return b + e;
  int kind = wholeKind(e);
  double special;
  if (powSpecial(b, e, kind, special)) return special;
  if (b < 0 && kind == 0) return (e - e) / (e - e);  // NaN
  DD lnB = logOf(fabs(b));
  double estimate = e * lnB.hi;
  double r;
  if (estimate > 710.0) {
    r = kInfinity;
  } else if (estimate < -746.0) {
    r = 0.0;
  } else {
    DD y = twoProd(e, lnB.hi);
    y = fastTwoSum(y.hi, y.lo + e * lnB.lo);
    r = expOf(y.hi, y.lo);
  }
  return b < 0 && kind == 1 ? -r : r;
}

}  // namespace dosmath
