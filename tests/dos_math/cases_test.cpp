// The DOS math functions at the values the calculator's keys and display
// depend on exactly, at the special values, and the double-double steps
// under them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/dos/runtime/math/dosmath.h"
#include "platform/dos/runtime/math/double_double.h"
#include "tests/dos_math/math_samples.h"
#include "tests/dos_math/ulp_distance.h"

namespace {

using mathsamples::ulpDistance;

uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The display takes floor(log10 |X|) as the exponent and 10^(lg - e) as the
// mantissa, so both must be exact wherever the exact answer is a double.
TEST(DosMathExactness, Log10OfPowersOfTenIsWhole) {
  double p = 1;
  for (int k = 0; k <= 22; ++k, p *= 10) EXPECT_EQ(dosmath::log10(p), k) << "10^" << k;
  EXPECT_EQ(dosmath::log10(1e100), 100.0);
  EXPECT_EQ(dosmath::log10(1e-99), -99.0);
  EXPECT_EQ(dosmath::log10(1e308), 308.0);
}

TEST(DosMathExactness, PowersThatAreDoubles) {
  struct Case { double b, e, want; };
  const Case cases[] = {
    {10, 2, 100}, {10, 9, 1e9}, {10, 10, 1e10}, {10, 22, 1e22}, {10, 0, 1}, {2, 10, 1024},
    {-2, 3, -8}, {-8, 3, -512}, {-2, 2, 4}, {2, -1, 0.5}, {4, 0.5, 2}, {2, 1023, 0x1p1023},
    {2, -1022, 0x1p-1022}, {0.5, 3, 0.125}, {3, 33, 5559060566555523.0}, {10, -1, 0.1},
  };
  for (const Case& c : cases) EXPECT_EQ(dosmath::pow(c.b, c.e), c.want) << c.b << "^" << c.e;
}

TEST(DosMathExactness, SqrtOfSquaresAndSignedZero) {
  for (double r : {1.0, 2.0, 3.0, 12345.0, 94906265.0, 0x1p-537, 0x1.fffffffffffffp511})
    EXPECT_EQ(dosmath::sqrt(r * r), r);
  EXPECT_EQ(bits(dosmath::sqrt(-0.0)), bits(-0.0));
  EXPECT_TRUE(std::isnan(dosmath::sqrt(-4.0)));
  EXPECT_TRUE(std::isnan(dosmath::sqrt(-0x1p-1074)));
  EXPECT_EQ(dosmath::sqrt(0x1p-1074), 0x1p-537);
}

TEST(DosMathExactness, FloorAroundWholeNumbers) {
  struct Case { double x, want; };
  const Case cases[] = {
    {-0.5, -1}, {0.5, 0}, {-9.5, -10}, {9.99, 9}, {-1, -1}, {0x1p52 + 0.5, 0x1p52},
    {-(0x1p51 + 0.5), -(0x1p51 + 1)}, {-0x1.fffffffffffffp-1, -1}, {-0x1p-1074, -1},
    {4503599627370495.5, 4503599627370495.0}, {-4503599627370495.5, -4503599627370496.0},
    {1e300, 1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(dosmath::floor(c.x), c.want) << std::hexfloat << c.x;
  EXPECT_EQ(bits(dosmath::floor(-0.0)), bits(-0.0));
}

// Values the calculator shows for worked examples; each is glibc's too.
TEST(DosMathValues, TrigonometryAtNamedAngles) {
  const double pi = 3.141592653589793;
  EXPECT_EQ(dosmath::sin(30 * pi / 180), 0.49999999999999994);
  EXPECT_EQ(dosmath::sin(180 * pi / 180), 1.2246467991473532e-16);
  EXPECT_EQ(dosmath::tan(90 * pi / 180), 1.633123935319537e16);
  EXPECT_EQ(dosmath::cos(pi), -1.0);
  EXPECT_EQ(dosmath::asin(1.0), pi / 2);
  EXPECT_EQ(dosmath::acos(-1.0), pi);
  EXPECT_EQ(bits(dosmath::acos(1.0)), bits(0.0));
  EXPECT_EQ(dosmath::atan(1.0), pi / 4);
  EXPECT_EQ(dosmath::sin(0x1p53 - 1), std::sin(0x1p53 - 1));
}

// The reduction must hold up where x nearly cancels a multiple of pi/2:
// 6381956970095103 * 2^797 is the double closest to one (within 2^-61);
// the next three are among the closest below 2^53 (the first of them within
// 2^-60.5), found from the continued fractions of pi/2 * 2^k. Expected values from 3000-bit
// arithmetic: glibc's tan misses the first by 14 ulps, its cos and tan the
// fourth by 7 and 13.
TEST(DosMathValues, ReductionNextToMultiplesOfHalfPi) {
  struct Case { double x, sin, cos, tan; };
  const Case cases[] = {
    {0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.14ae72e6ba22fp-61, -0x1.d9ba9a7975636p+60},
    {0x1.6c6cbc45dc8dep+5, 0x1.0000000000000p+0, -0x1.6d61b58c99c43p-61, -0x1.66b9ebc4850c6p+60},
    {0x1.b951f1572eba5p+23, -0x1.0000000000000p+0, -0x1.f54f5227a4e84p-60, 0x1.057584c429b3ap+59},
    {0x1.065c829d68730p+39, 0x1.0000000000000p+0, 0x1.14e87fd83e16cp-56, 0x1.d9574aacb301cp+55},
    {0x1.921fb54442d18p+52, -0x1.16d19f4c9c64dp-2, 0x1.eca7b2677cecdp-1, -0x1.21c462a0e1bd3p-2},
    {0x1.921fb54442d18p+51, -0x1.197d8b5f1b887p-3, 0x1.fb240562f5a4dp-1, -0x1.1c30050dfdf16p-3},
    {0x1.6ac5b262ca1ffp+52, -0x1.29e22e425cb7dp-1, 0x1.a06caf98845eep-1, -0x1.6e4088a9144d2p-1},
    {0x1.8a52ad4bdc0fp+49, 0x1.860f903978ef9p-2, -0x1.d966499dbf0e4p-1, -0x1.a5ddaaed6ca5ep-2},
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, -0x1.4530cfe729484p-8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_LE(ulpDistance(dosmath::sin(c.x), c.sin), 1);
    EXPECT_LE(ulpDistance(dosmath::cos(c.x), c.cos), 1);
    EXPECT_LE(ulpDistance(dosmath::tan(c.x), c.tan), 1);
    EXPECT_LE(ulpDistance(dosmath::sin(-c.x), -c.sin), 1);
    EXPECT_LE(ulpDistance(dosmath::tan(-c.x), -c.tan), 1);
  }
}

TEST(DosMathValues, ExpAndPowAtTheCalculatorsBounds) {
  EXPECT_LE(ulpDistance(dosmath::exp(709.78), std::exp(709.78)), 1);
  EXPECT_LE(ulpDistance(dosmath::exp(709.7822265625), std::exp(709.7822265625)), 1);
  EXPECT_LE(ulpDistance(dosmath::exp(-708.39599609375), std::exp(-708.39599609375)), 1);
  EXPECT_LT(dosmath::exp(709.7822265625), 0x1.fffffffffffffp1023);
  EXPECT_GE(dosmath::exp(-708.39599609375), 0x1p-1022);
  EXPECT_EQ(dosmath::exp(710.0), HUGE_VAL);
  EXPECT_EQ(dosmath::exp(-800.0), 0.0);
  EXPECT_LE(ulpDistance(dosmath::pow(1.2, 3891.0), std::pow(1.2, 3891.0)), 1);
  EXPECT_LE(ulpDistance(dosmath::pow(10, 308.25), std::pow(10, 308.25)), 1);
}

// Zeros, infinities and NaNs: the results glibc gives, bit for bit.
TEST(DosMathSpecials, MatchGlibcBitForBit) {
  const double inf = HUGE_VAL, nan = std::nan("");
  const double values[] = {0.0, -0.0, inf, -inf, nan, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 3.0, -3.0};
  for (double x : values) {
    SCOPED_TRACE(x);
    for (int f = 0; f < mathsamples::kMathFunctionCount; ++f) {
      if (f == mathsamples::kPow) continue;
      if (!std::isfinite(x) || x == 0) {
        double mine = mathsamples::callDosmath(f, mathsamples::Args{x, 0});
        double ref = 0;
        switch (f) {
          case mathsamples::kSin: ref = std::sin(x); break;
          case mathsamples::kCos: ref = std::cos(x); break;
          case mathsamples::kTan: ref = std::tan(x); break;
          case mathsamples::kAsin: ref = std::asin(x); break;
          case mathsamples::kAcos: ref = std::acos(x); break;
          case mathsamples::kAtan: ref = std::atan(x); break;
          case mathsamples::kExp: ref = std::exp(x); break;
          case mathsamples::kLog: ref = std::log(x); break;
          case mathsamples::kLog10: ref = std::log10(x); break;
          case mathsamples::kSqrt: ref = std::sqrt(x); break;
          case mathsamples::kFloor: ref = std::floor(x); break;
          default: ref = std::fabs(x); break;
        }
        if (std::isnan(ref)) EXPECT_TRUE(std::isnan(mine)) << mathsamples::functionName(f);
        else EXPECT_EQ(bits(mine), bits(ref)) << mathsamples::functionName(f);
      }
    }
    for (double y : values) {
      double mine = dosmath::pow(x, y), ref = std::pow(x, y);
      if (std::isnan(ref)) EXPECT_TRUE(std::isnan(mine)) << "pow(" << x << ", " << y << ")";
      else EXPECT_EQ(bits(mine), bits(ref)) << "pow(" << x << ", " << y << ")";
    }
  }
}

// twoProd and twoSum must be exact: the 106-bit answer, checked in
// __float128, which holds every product and sum of two doubles here.
TEST(DosMathDoubleDouble, TwoProdAndTwoSumAreExact) {
  mathsamples::Draw d(99, 1);
  for (int i = 0; i < 100000; ++i) {
    double a = d.exponentBetween(1023 - 200, 1023 + 200, true);
    double b = d.exponentBetween(1023 - 200, 1023 + 200, true);
    dosmath::DD p = dosmath::twoProd(a, b);
    ASSERT_TRUE((__float128)p.hi + (__float128)p.lo == (__float128)a * (__float128)b)
        << std::hexfloat << a << " * " << b;
    double c = d.exponentBetween(1023 - 40, 1023 + 40, true);
    dosmath::DD s = dosmath::twoSum(a, c);
    ASSERT_TRUE((__float128)s.hi + (__float128)s.lo == (__float128)a + (__float128)c)
        << std::hexfloat << a << " + " << c;
  }
}

}  // namespace
