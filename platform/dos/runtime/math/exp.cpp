// exp: e^x = 2^m * 2^(j/16) * e^r with |r| <= ln 2 / 32, the powers of
// 2^(1/16) from a double-double table and e^r from its Taylor series.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/exp_log.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"

namespace dosmath {

double expOf(double hi, double lo) {
  if (isNaN(hi)) return hi;
  uint64_t magnitude = magnitudeBits(hi);
  if (!signBit(hi) && magnitude >= 0x4086300000000000ull) return infinity();  // hi >= 710
  if (signBit(hi) && magnitude >= 0x4087500000000000ull) return 0.0;          // hi <= -746
  double kd;
  int32_t k = nearestInt(hi * kSixteenByLn2, kd);
  // k * kLn2By16Hi is exact (|k| < 2^15) and so is the subtraction.
  double r = (hi - kd * kLn2By16Hi) + (lo - kd * kLn2By16Lo);
  double p = r + r * r * horner(r, kExpCoefficients, 6);  // e^r - 1
  const DD& t = kExp2Sixteenths[k & 15];
  double y = t.hi + (t.lo + t.hi * p);
  return scaleByPowerOf2(y, k >> 4);
}

double exp(double x) { return expOf(x, 0.0); }

}  // namespace dosmath
