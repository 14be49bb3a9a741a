// The host's results the DOS math functions are measured against, shared by
// the host accuracy test and the checker of the DOSBox runs.
#pragma once

#include <cmath>

#include "tests/dos_math/math_samples.h"

namespace mathsamples {

// glibc's double function f.
inline double glibc(int f, Args x) {
  switch (f) {
    case kSin: return std::sin(x.a);
    case kCos: return std::cos(x.a);
    case kTan: return std::tan(x.a);
    case kAsin: return std::asin(x.a);
    case kAcos: return std::acos(x.a);
    case kAtan: return std::atan(x.a);
    case kExp: return std::exp(x.a);
    case kLog: return std::log(x.a);
    case kLog10: return std::log10(x.a);
    case kPow: return std::pow(x.a, x.b);
    case kSqrt: return std::sqrt(x.a);
    case kFloor: return std::floor(x.a);
    default: return std::fabs(x.a);
  }
}

// The reference: glibc's function, except for log10, whose double version
// is off by up to about 1.5 ulp (near 1); there glibc's long double log10,
// rounded to double, stands in.
inline double reference(int f, Args x) {
  if (f == kLog10) return double(log10l(x.a));
  return glibc(f, x);
}

// The functions whose results must equal the reference exactly; the rest
// may be 1 ulp off.
inline bool isExact(int f) { return f == kSqrt || f == kFloor || f == kFabs; }

}  // namespace mathsamples
