// Each DOS math function against glibc's on a million seeded arguments:
// at most 1 ulp apart (exactly equal for sqrt, floor and fabs).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/dos_math/glibc_reference.h"
#include "tests/dos_math/math_samples.h"
#include "tests/dos_math/ulp_distance.h"

namespace {

using namespace mathsamples;

// Runs each function number through one loop: mathSample rebuilds argument i from f and i alone,
// callDosmath and reference evaluate it, and the largest distance and the sign mismatches are
// gathered until the loop ends, so a bad function reports its worst case once instead of failing
// per argument.
constexpr uint32_t kSamples = 1000000;

struct Worst {
  int64_t ulps = 0;
  Args at{0, 0};
  double mine = 0;
  double ref = 0;
};

void print(const char* name, const char* against, const Worst& w) {
  std::printf("%-6s worst %lld ulp against %s at (%a, %a): %a, %s %a\n", name,
              (long long)w.ulps, against, w.at.a, w.at.b, w.mine, against, w.ref);
}

class DosMathAccuracy : public testing::TestWithParam<int> {};

TEST_P(DosMathAccuracy, WithinOneUlpOfGlibcOnAMillionArguments) {
  int f = GetParam();
  Worst worst, worstGlibc;
  int signMismatches = 0;
  Args firstSignMismatch{0, 0};
  for (uint32_t i = 0; i < kSamples; ++i) {
    Args x = mathSample(f, i);
    double mine = callDosmath(f, x);
    double ref = reference(f, x);
    int64_t d = ulpDistance(mine, ref);
    // Strictly greater, so the first argument to reach the worst distance is the one reported.
    if (d > worst.ulps) worst = Worst{d, x, mine, ref};
    // The increment runs only on a mismatch, and its old value is 0 only once, so later mismatches
    // are counted without replacing the first argument.
    if (!signsAgree(mine, ref) && signMismatches++ == 0) firstSignMismatch = x;
    // The distance to glibc's double log10 is only printed; the limit below applies to the long
    // double reference.
    if (f == kLog10) {
      double g = glibc(f, x);
      int64_t dg = ulpDistance(mine, g);
      if (dg > worstGlibc.ulps) worstGlibc = Worst{dg, x, mine, g};
    }
  }
  print(functionName(f), f == kLog10 ? "log10l" : "glibc", worst);
  if (f == kLog10) print(functionName(f), "glibc", worstGlibc);
  EXPECT_LE(worst.ulps, isExact(f) ? 0 : 1)
      << functionName(f) << std::hexfloat << " at (" << worst.at.a << ", " << worst.at.b
      << "): " << worst.mine << " against " << worst.ref;
  EXPECT_EQ(signMismatches, 0) << "first at " << std::hexfloat << firstSignMismatch.a << ", "
                               << firstSignMismatch.b;
}

// Range leaves out its end, so the parameters run from 0 (sin) to 12 (fabs).
INSTANTIATE_TEST_SUITE_P(EachFunction, DosMathAccuracy, testing::Range(0, int(kMathFunctionCount)),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(functionName(info.param));
                         });

}  // namespace
