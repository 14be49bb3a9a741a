// sqrt, floor and fabs by integer work on the bit pattern: exact, and
// sqrt correctly rounded.
#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/math_bits.h"

namespace dosmath {

double fabs(double x) { return fromBits(bitsOf(x) & ~kSignBit); }

double floor(double x) {
  uint64_t b = bitsOf(x);
  int e = int((b >> 52) & 0x7ff) - 1023;
  if (e >= 52) return x;  // whole already, or inf or NaN
  bool negative = (b & kSignBit) != 0;
  if (e < 0) {  // |x| < 1
    if ((b & ~kSignBit) == 0) return x;
    return negative ? -1.0 : 0.0;
  }
  uint64_t fraction = kMantissaMask >> e;
  if ((b & fraction) == 0) return x;
  if (negative) b += fraction;  // rounds the magnitude up, carrying into the exponent
  return fromBits(b & ~fraction);
}

double sqrt(double x) {
  uint64_t b = bitsOf(x);
  if (isNaN(x) || isZero(x)) return x;  // keeps the sign of a zero
  if (signBit(x)) return quietNaN();
  int field = int(b >> 52);
  if (field == 0x7ff) return x;  // +inf
  uint64_t m = b & kMantissaMask;
  if (field == 0) {  // subnormal: normalise
    field = 1;
    while ((m & (uint64_t(1) << 52)) == 0) {
      m <<= 1;
      --field;
    }
  } else {
    m |= uint64_t(1) << 52;
  }
  int e = field - 1075;  // x = m * 2^e
  if (e & 1) {
    m <<= 1;
    e -= 1;
  }
  // The root of m * 2^52 (106 bits, in [2^104, 2^106)), two bits at a time.
  uint64_t q = 0;
  uint64_t rem = 0;
  for (int i = 0; i < 53; ++i) {
    uint64_t pair = i < 27 ? (m >> (52 - 2 * i)) & 3 : 0;
    rem = (rem << 2) | pair;
    uint64_t trial = (q << 2) | 1;
    q <<= 1;
    if (rem >= trial) {
      rem -= trial;
      q |= 1;
    }
  }
  if (rem > q) ++q;  // the root lies above q + 1/2 (it can never equal it)
  int resultField = ((e - 52) >> 1) + 52 + 1023;
  return fromBits((uint64_t(resultField - 1) << 52) + q);
}

}  // namespace dosmath
