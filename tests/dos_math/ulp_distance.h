// Distance in ulps between two doubles, from their bit patterns.
#pragma once

#include <cstdint>
#include <cstring>

namespace mathsamples {

// Bit patterns on one integer line: each step one double, -0 and +0 both 0.
inline int64_t orderedBits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  int64_t magnitude = int64_t(b & 0x7fffffffffffffffull);
  return (b >> 63) ? -magnitude : magnitude;
}

inline bool isNaNBits(double x) { return x != x; }

// 0 for two NaNs; a huge distance for a NaN against a number; otherwise the
// number of doubles between the two, which is 0 for +0 against -0 (the sign
// of a zero is checked apart).
inline int64_t ulpDistance(double a, double b) {
  if (isNaNBits(a) || isNaNBits(b)) return isNaNBits(a) && isNaNBits(b) ? 0 : INT64_MAX;
  int64_t d = orderedBits(a) - orderedBits(b);
  return d < 0 ? -d : d;
}

// Zeros and infinities must agree in sign as well.
inline bool signsAgree(double mine, double ref) {
  bool special = ref == 0 || ref - ref != 0;  // zero, infinity (or NaN)
  if (!special || isNaNBits(ref)) return true;
  uint64_t a, b;
  std::memcpy(&a, &mine, sizeof a);
  std::memcpy(&b, &ref, sizeof b);
  return (a >> 63) == (b >> 63);
}

}  // namespace mathsamples
