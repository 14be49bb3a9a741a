// Deterministic arguments for testing the DOS math functions: the same
// sequence on the host and inside DOSBox (freestanding, integer generator,
// only exact or dosmath double operations).
//
// mathSample(f, i) gives argument i of function f. Arguments 0 .. edge count
// - 1 are fixed edge values; after them come random ones, drawn from the
// ranges the calculator uses and their edges, by category (i mod a count).
#pragma once

#include <cstdint>

#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/double_double.h"
#include "platform/dos/runtime/math/math_bits.h"
#include "platform/dos/runtime/math/math_constants.h"

namespace mathsamples {

enum MathFunction {
  kSin, kCos, kTan, kAsin, kAcos, kAtan, kExp, kLog, kLog10, kPow, kSqrt, kFloor, kFabs,
  kMathFunctionCount
};

inline const char* functionName(int f) {
  static const char* const names[kMathFunctionCount] = {
    "sin", "cos", "tan", "asin", "acos", "atan", "exp", "log", "log10", "pow", "sqrt",
    "floor", "fabs"};
  return names[f];
}

struct Args {
  double a;
  double b;  // pow's exponent; 0 for the others
};

inline uint64_t mix(uint64_t z) {  // splitmix64's finaliser
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A random source for sample i of function f: independent of the order in
// which samples are taken.
struct Draw {
  uint64_t state;
  Draw(int f, uint32_t i) : state(mix((uint64_t(f) << 32) ^ i ^ 0x6a09e667f3bcc909ull)) {}
  uint64_t next() { state += 0x9e3779b97f4a7c15ull; return mix(state); }
  uint32_t below(uint32_t n) { return uint32_t((next() >> 32) * n >> 32); }
  double unit() {  // [0, 1), 52 random bits
    return dosmath::fromBits(0x3ff0000000000000ull | (next() >> 12)) - 1.0;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // A random mantissa with a biased exponent in [lo, hi], random sign if asked.
  double exponentBetween(int lo, int hi, bool anySign) {
    uint64_t e = uint64_t(lo) + below(uint32_t(hi - lo + 1));
    uint64_t b = (e << 52) | (next() & dosmath::kMantissaMask);
    if (anySign) b |= next() & dosmath::kSignBit;
    return dosmath::fromBits(b);
  }
  double sign(double x) { return (next() & 1) ? -x : x; }
};

constexpr double kInf = __builtin_inf();
constexpr double kNaN = __builtin_nan("");
constexpr double kMinSubnormal = 0x1p-1074;
constexpr double kExpHigh = 709.7822265625;     // the calculator's exp bounds
constexpr double kExpLow = -708.39599609375;

// x moved by n ulps (n may be negative), staying on the same side of 0.
inline double ulpsAway(double x, int n) {
  uint64_t b = dosmath::bitsOf(x);
  return dosmath::fromBits(b + uint64_t(int64_t(n)));
}

// The double nearest k * pi/2 for 0 <= k < 2^53, moved by n ulps.
inline double nearHalfPiMultiple(uint64_t k, int n) {
  const uint64_t two52 = uint64_t(1) << 52;  // k as a double, exactly:
  double kd = k < two52 ? dosmath::fromBits(0x4330000000000000ull | k) - 0x1p52
                        : dosmath::fromBits(0x4330000000000000ull | (k - two52));
  dosmath::DD p = dosmath::twoProd(kd, dosmath::kHalfPi.hi);
  p = dosmath::fastTwoSum(p.hi, p.lo + kd * dosmath::kHalfPi.lo);
  return ulpsAway(p.hi, n);
}

// Fixed edge arguments: count first, then each.
inline int edgeCount(int f);
inline Args edgeSample(int f, int i);

namespace detail {

inline const double kCommonEdges[] = {
  0.0, -0.0, kMinSubnormal, -kMinSubnormal, 0x1p-1022, -0x1p-1022, 0x1.fffffffffffffp-1023,
  1.0, -1.0, 0.5, -0.5, 2.0, 0x1p53, -0x1p53, 0x1p53 - 1, -(0x1p53 - 1), 0x1p52 + 0.5,
  kInf, -kInf, kNaN, 0x1.fffffffffffffp1023, -0x1.fffffffffffffp1023, 1e-300, 1e300,
  0x1p-27, 0x1.fffffffffffffp-28, 0.0001, 1e15, 1e16, 10.0, 100.0, 1e22, 123456789012345.6,
};
constexpr int kCommonEdgeCount = sizeof(kCommonEdges) / sizeof(kCommonEdges[0]);

inline const double kTrigEdges[] = {
  0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, 0x1.921fb54442d17p-1,  // pi/4
  0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1, 0x1.2d97c7f3321d2p+2,  // pi/2, pi, 3pi/2
  0x1.0c152382d7365p-1, 0x1.921fb54442d18p+2,  // 30 degrees in radians, 2 pi
  355.0, 103993.0, 6381956970095103.0, 5.0e15, 8.0e15, 1.0e14, -7.0e15,
};

inline const double kExpEdges[] = {
  kExpHigh, 0x1.62e41ffffffffp+9, kExpLow, -0x1.6232affffffffp+9, 709.78, -708.39,
  709.782712893384, 709.7827128933841, -745.1332191019411, -745.1332191019412, -744.5,
  -720.0, 710.0, -1e-300, 1e-300, 0.6931471805599453, 2.302585092994046, 300.0,
};

inline const double kLogEdges[] = {
  0x1.0000000000001p0, 0x1.fffffffffffffp-1, 0x1.6a09e667f3bccp0, 0x1.6a09e667f3bcdp0,
  0x1.6a09e667f3bcdp-1, 2.718281828459045, 1e100, 1e-100, 1e99, 1e-99, 1e308, 1e-308,
  1000.0, 1e21, 1e-5, 3.0, 7.0, 1.5e20, 0.1, 0.001,
};

inline const double kUnitEdges[] = {  // asin, acos
  0x1.fffffffffffffp-1, -0x1.fffffffffffffp-1, 0x1.0000000000001p0, 1.0000001, -1.0000001,
  0.7071067811865476, -0.7071067811865476, 0.8660254037844386, 1e-10, -1e-10, 0.49999999999999994,
};

inline const double kPowEdges[][2] = {
  {2, 10}, {-2, 3}, {-8, 0.5}, {0, 0}, {-8, 3}, {-8, 1.0 / 3}, {0, 2}, {1.2, 4000}, {10, 2},
  {10, 9}, {10, 10}, {10, 308}, {10, 308.25}, {10, -307}, {10, -307.65}, {10, 0.5}, {2, 0.5},
  {0, -1}, {-0.0, -1}, {-0.0, 3}, {-0.0, -3}, {-0.0, 2}, {0, -kInf}, {0, kInf}, {-1, kInf},
  {-1, -kInf}, {0.5, kInf}, {0.5, -kInf}, {2, kInf}, {2, -kInf}, {kInf, -1}, {kInf, 0.5},
  {-kInf, 3}, {-kInf, -3}, {-kInf, 2}, {-kInf, -2}, {-kInf, 0.5}, {1, kNaN}, {kNaN, 0},
  {kNaN, 1}, {2, kNaN}, {-2, 0.5}, {-2, 1e300}, {-2, -1e300}, {1.0000000001, 1e300},
  {0.9999999999, 1e300}, {1e300, 1e300}, {1e-300, 1e300}, {2, 1023}, {2, 1024}, {2, -1074},
  {2, -1075}, {2, -1022}, {-2, 1023}, {-10, 21}, {2, 3e15}, {1e-320, 0.5}, {7, -2},
  {-1, 3}, {-1, -4}, {-1, 0.5}, {-1, 1e300}, {-1, -1e300}, {-1, -0x1.0ef6500205fffp1012}, {-1, 0x1p53 + 2},
};
constexpr int kPowEdgeCount = sizeof(kPowEdges) / sizeof(kPowEdges[0]);

template <int N>
constexpr int countOf(const double (&)[N]) { return N; }

}  // namespace detail

inline int edgeCount(int f) {
  using namespace detail;
  switch (f) {
    case kSin: case kCos: case kTan: return kCommonEdgeCount + countOf(kTrigEdges);
    case kExp: return kCommonEdgeCount + countOf(kExpEdges);
    case kLog: case kLog10: return kCommonEdgeCount + countOf(kLogEdges);
    case kAsin: case kAcos: return kCommonEdgeCount + countOf(kUnitEdges);
    case kPow: return kPowEdgeCount;
    default: return kCommonEdgeCount;
  }
}

inline Args edgeSample(int f, int i) {
  using namespace detail;
  if (f == kPow) return Args{kPowEdges[i][0], kPowEdges[i][1]};
  if (i < kCommonEdgeCount) return Args{kCommonEdges[i], 0};
  i -= kCommonEdgeCount;
  switch (f) {
    case kSin: case kCos: case kTan: return Args{kTrigEdges[i], 0};
    case kExp: return Args{kExpEdges[i], 0};
    case kLog: case kLog10: return Args{kLogEdges[i], 0};
    default: return Args{kUnitEdges[i], 0};
  }
}

inline double trigSample(Draw& d, uint32_t i) {
  switch (i % 6) {
    case 0: {  // next to a multiple of pi/2, k up to 2^53 (x up to 2^53.6)
      uint64_t k = d.next() >> (11 + d.below(53));
      return d.sign(nearHalfPiMultiple(k, int(d.below(5)) - 2));
    }
    case 1: {  // next to a small multiple
      uint64_t k = d.below(2000);
      return d.sign(nearHalfPiMultiple(k, int(d.below(9)) - 4));
    }
    case 2: return d.exponentBetween(1023 - 30, 1023 + 52, true);  // 2^-30 .. 2^53
    case 3: return d.between(-10.0, 10.0);
    case 4: return d.between(-1e6, 1e6);
    default: return d.exponentBetween(1, 1023 - 30, true);  // tiny
  }
}

inline double unitSample(Draw& d, uint32_t i) {  // asin, acos
  switch (i % 4) {
    case 0: return d.between(-1.0, 1.0);
    case 1: return d.sign(1.0 - d.exponentBetween(1023 - 53, 1023 - 2, false));  // next to 1
    case 2: return d.exponentBetween(1, 1022, true);
    default: return d.sign(d.between(0.9, 1.0));
  }
}

inline double expSample(Draw& d, uint32_t i) {
  switch (i % 6) {
    case 0: case 1: return d.between(kExpLow, kExpHigh);
    case 2: return ulpsAway(kExpHigh, -int(d.below(1u << 20)));
    case 3: return ulpsAway(kExpLow, -int(d.below(1u << 20)));
    case 4: return d.exponentBetween(1, 1023 + 3, true);  // small, incl. subnormal
    default: return d.between(-760.0, 720.0);  // past both bounds too
  }
}

inline double logSample(Draw& d, uint32_t i) {
  switch (i % 5) {
    case 0: case 1: return d.exponentBetween(0, 2046, false);  // all positives
    case 2: return 1.0 + d.sign(d.exponentBetween(1023 - 60, 1023 - 1, false));  // next to 1
    case 3: return d.between(0.0, 1e6);
    default: {  // next to a power of ten
      double p = 1.0;
      for (uint32_t k = d.below(23); k > 0; --k) p *= 10.0;
      return ulpsAway(p, int(d.below(7)) - 3);
    }
  }
}

inline Args powSample(Draw& d, uint32_t i) {
  switch (i % 7) {
    case 0: {  // any base, an exponent that keeps e * ln b inside the bounds
      double b = d.exponentBetween(1, 2046, false);
      double t = d.between(kExpLow, kExpHigh);
      double l = dosmath::log(b);
      return Args{b, l == 0 ? t : t / l};
    }
    case 1: return Args{10.0, d.between(-307.6, 308.2)};  // 10^X
    case 2: return Args{10.0, d.unit()};                   // the display's mantissa
    case 3: {  // negative base, whole exponent
      double b = -d.between(0.01, 100.0);
      double e = dosmath::floor(d.between(-150.0, 150.0));
      return Args{b, e};
    }
    case 4: {  // base next to 1, large exponent
      double b = 1.0 + d.sign(d.exponentBetween(1023 - 50, 1023 - 5, false));
      double t = d.between(kExpLow, kExpHigh);
      return Args{b, t / dosmath::log(b)};
    }
    case 5: return Args{d.between(0.0, 20.0), dosmath::floor(d.between(-200.0, 200.0))};
    default: return Args{d.exponentBetween(1, 2046, false), d.between(-3.0, 3.0)};
  }
}

inline double floorSample(Draw& d, uint32_t i) {
  if (i % 3 == 0) {  // next to a whole number or a half
    double w = dosmath::floor(d.between(-1e6, 1e6));
    return ulpsAway(w + ((i & 4) ? 0.5 : 0.0), int(d.below(5)) - 2);
  }
  return dosmath::fromBits(d.next());  // any pattern, NaNs included
}

inline Args mathSample(int f, uint32_t i) {
  if (int64_t(i) < edgeCount(f)) return edgeSample(f, int(i));
  Draw d(f, i);
  switch (f) {
    case kSin: case kCos: case kTan: return Args{trigSample(d, i), 0};
    case kAsin: case kAcos: return Args{unitSample(d, i), 0};
    case kAtan: return Args{i % 2 ? d.exponentBetween(0, 2046, true) : d.between(-4.0, 4.0), 0};
    case kExp: return Args{expSample(d, i), 0};
    case kLog: case kLog10: return Args{logSample(d, i), 0};
    case kPow: return powSample(d, i);
    case kSqrt: return Args{i % 8 ? dosmath::fromBits(d.next() >> 1) : dosmath::fromBits(d.next()), 0};
    default: return Args{floorSample(d, i), 0};  // floor, fabs
  }
}

// Calls dosmath's function f.
inline double callDosmath(int f, Args x) {
  switch (f) {
    case kSin: return dosmath::sin(x.a);
    case kCos: return dosmath::cos(x.a);
    case kTan: return dosmath::tan(x.a);
    case kAsin: return dosmath::asin(x.a);
    case kAcos: return dosmath::acos(x.a);
    case kAtan: return dosmath::atan(x.a);
    case kExp: return dosmath::exp(x.a);
    case kLog: return dosmath::log(x.a);
    case kLog10: return dosmath::log10(x.a);
    case kPow: return dosmath::pow(x.a, x.b);
    case kSqrt: return dosmath::sqrt(x.a);
    case kFloor: return dosmath::floor(x.a);
    default: return dosmath::fabs(x.a);
  }
}

}  // namespace mathsamples

namespace mathsamples {

// How many arguments per function the 16-bit check program runs.
constexpr uint32_t kDosSamples = 20000;

}  // namespace mathsamples
