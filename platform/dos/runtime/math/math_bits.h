// Bit-level helpers shared by the DOS math functions: a double's pattern,
// nearest integers and powers of two without conversion calls.
#pragma once

#include <cstdint>

namespace dosmath {

constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kMantissaMask = 0x000fffffffffffffull;
constexpr uint64_t kExponentMask = 0x7ff0000000000000ull;

inline uint64_t bitsOf(double x) { return __builtin_bit_cast(uint64_t, x); }
inline double fromBits(uint64_t b) { return __builtin_bit_cast(double, b); }

// The biased exponent field, 0..2047.
inline int exponentField(double x) { return int(bitsOf(x) >> 52) & 0x7ff; }

inline uint64_t magnitudeBits(double x) { return bitsOf(x) & ~kSignBit; }
inline bool isNaN(double x) { return magnitudeBits(x) > kExponentMask; }
inline bool isInfinite(double x) { return magnitudeBits(x) == kExponentMask; }
inline bool isZero(double x) { return magnitudeBits(x) == 0; }
// The sign bit: true for -0 and negative NaNs too.
inline bool signBit(double x) { return (bitsOf(x) & kSignBit) != 0; }

// Comparisons and constants on bit patterns: in the software-float build a
// double comparison or operation is a call.
inline double quietNaN() { return fromBits(0x7ff8000000000000ull); }
inline double infinity() { return fromBits(kExponentMask); }

// Nearest integer to x (|x| < 2^31), ties to even, by the 1.5 * 2^52 shift:
// returns it as an int and stores it as a double in asDouble.
inline int32_t nearestInt(double x, double& asDouble) {
  const double shifter = 0x1.8p52;
  double t = x + shifter;
  asDouble = t - shifter;
  return int32_t(uint32_t(bitsOf(t)));
}

// 2^n for -1022 <= n <= 1023.
inline double powerOf2(int n) { return fromBits(uint64_t(n + 1023) << 52); }

// x * 2^n with a single rounding, for x of magnitude about 1 and any n.
double scaleByPowerOf2(double x, int n);

// c[0] + x*(c[1] + x*(... + x*c[n-1])).
double horner(double x, const double* c, int n);

}  // namespace dosmath
