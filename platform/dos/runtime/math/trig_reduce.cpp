// Exact argument reduction: x times the bits of 2/pi in integer arithmetic.
//
// x = M * 2^E with a 53-bit integer M. Of x * 2/pi only the value modulo 4
// matters, so the bits of 2/pi whose products with M are multiples of 4 are
// skipped; a window of seven 32-bit words times M leaves at least 190
// fraction bits, enough for the 2 quadrant bits and 128 fraction bits even
// when x lies within 2^-61 of a multiple of pi/2 (about the closest any
// double comes).
#include "platform/dos/runtime/math/trig_reduce.h"

#include <cstdint>

#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"

namespace dosmath {

namespace {

constexpr int kWindowWords = 7;
constexpr int kProductWords = kWindowWords + 3;  // one spare zero word

// 32 bits of the product starting at bit pos.
uint32_t productBits(const uint32_t* p, int pos) {
  int word = pos >> 5;
  int shift = pos & 31;
  uint32_t v = p[word] >> shift;
  if (shift != 0) v |= p[word + 1] << (32 - shift);
  return v;
}

// p = (mHigh * 2^32 + mLow) * the window of 2/pi starting at word first.
void multiplyWindow(uint32_t mHigh, uint32_t mLow, int first, uint32_t* p) {
  const uint32_t* w = kTwoOverPiWords + first;
  uint64_t carry = 0;
  for (int i = 0; i < kWindowWords; ++i) {
    uint64_t t = uint64_t(w[kWindowWords - 1 - i]) * mLow + carry;
    p[i] = uint32_t(t);
    carry = t >> 32;
  }
  p[kWindowWords] = uint32_t(carry);
  carry = 0;
  for (int i = 0; i < kWindowWords; ++i) {
    uint64_t t = uint64_t(w[kWindowWords - 1 - i]) * mHigh + p[i + 1] + carry;
    p[i + 1] = uint32_t(t);
    carry = t >> 32;
  }
  p[kWindowWords + 1] = uint32_t(carry);
  p[kWindowWords + 2] = 0;
}

// The fraction w[3]:w[2]:w[1]:w[0] (w[3] the most significant, weights
// 2^-1 .. 2^-128, value below 1/2) as a double-double. 32-bit work only:
// 64-bit shifts by a variable count are long in 16-bit code.
DD fractionToDD(uint32_t* w) {
  int shift = 0;
  for (int k = 0; k < 3 && w[3] == 0; ++k) {
    w[3] = w[2];
    w[2] = w[1];
    w[1] = w[0];
    w[0] = 0;
    shift += 32;
  }
  if (w[3] == 0) return DD{0, 0};
  int z = __builtin_clz(w[3]);
  if (z != 0) {
    for (int i = 3; i > 0; --i) w[i] = (w[i] << z) | (w[i - 1] >> (32 - z));
    w[0] <<= z;
    shift += z;
  }
  // The top 53 bits exactly, then the 75 below them rounded.
  double scale = powerOf2(-64 - shift);
  double hi = (double(w[3]) * 0x1p32 + double(w[2] & ~0x7ffu)) * scale;
  double lo = ((double(w[2] & 0x7ffu) * 0x1p32 + double(w[1])) * 0x1p32 + double(w[0])) *
              (scale * 0x1p-64);
  return DD{hi, lo};
}

}  // namespace

int reduceByHalfPi(double x, DD& r) {
  uint64_t b = bitsOf(x);
  bool negative = (b & kSignBit) != 0;
  if ((b & ~kSignBit) < 0x3fe921fb54442d18ull) {  // |x| < pi/4
    r = DD{x, 0};
    return 0;
  }
  int e = int((b >> 52) & 0x7ff) - 1075;
  uint64_t m = (b & kMantissaMask) | (uint64_t(1) << 52);
  int first = e >= 2 ? (e - 2) >> 5 : 0;
  uint32_t p[kProductWords];
  multiplyWindow(uint32_t(m >> 32), uint32_t(m), first, p);

  int point = 32 * (first + kWindowWords) - e;  // fraction bits of p
  uint32_t w[5];  // w[4]: the quadrant bits; w[3] .. w[0]: 128 fraction bits
  for (int i = 0; i < 5; ++i) w[i] = productBits(p, point - 128 + 32 * i);
  int quadrant = int(w[4] & 3);
  bool below = (w[3] >> 31) != 0;  // fraction >= 1/2: round up to the next quadrant
  if (below) {
    quadrant = (quadrant + 1) & 3;
    uint32_t carry = 1;  // w = -w, in 128 bits
    for (int i = 0; i < 4; ++i) {
      uint32_t v = ~w[i] + carry;
      carry = (carry != 0 && v == 0) ? 1 : 0;
      w[i] = v;
    }
  }
  r = ddMul(fractionToDD(w), kHalfPi);
  if (below != negative) r = ddNeg(r);
  if (negative) quadrant = (4 - quadrant) & 3;
  return quadrant;
}

}  // namespace dosmath
