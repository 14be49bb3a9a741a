// 64-bit division by 32-bit steps against the host's own division.
#include "platform/dos/runtime/intmath/divide64.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the quotient and remainder of divideU64 and divideS64 on seeded random operands, with the
// host's / and % as reference. Where C++ leaves the host's division undefined, the random loops
// avoid the operands, and literal expected values in the table and the last test take over.
TEST(Divide64, UnsignedMatchesHostOnEveryDivisorWidth)
{
    std::mt19937_64 engine(0x5EED0010);
    for (int i = 0; i < 300000; ++i) {
        // Divisors of every width: 1..32 bits take the two-step path, wider
        // ones the shift-and-subtract loop.
        const uint64_t n = engine() >> (engine() % 64);
        uint64_t dv = engine() >> (engine() % 64);
        if (dv == 0)
            dv = 1;
        uint64_t rest;
        const uint64_t q = dosrt::divideU64(n, dv, &rest);
        ASSERT_EQ(q, n / dv) << n << " / " << dv;
        ASSERT_EQ(rest, n % dv) << n << " % " << dv;
    }
}

TEST(Divide64, SignedTruncatesTowardZero)
{
    struct Case { int64_t n, d, q, r; };
    // The remainder takes the dividend's sign, so q * d + r == n: for -7 / 2, -3 * 2 - 1 = -7. A
    // zero divisor returns the dividend as remainder, with quotient -1 for 5 and 1 for -5.
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {INT64_MIN, 1, INT64_MIN, 0}, {INT64_MIN, -1, INT64_MIN, 0},  // wraps, no trap
        {INT64_MAX, INT64_MIN, 0, INT64_MAX}, {INT64_MIN, INT64_MAX, -1, -1},
        {5, 0, -1, 5}, {-5, 0, 1, -5},  // zero divisor: defined, no trap
    };
    for (const Case& c : cases) {
        int64_t rest;
        EXPECT_EQ(dosrt::divideS64(c.n, c.d, &rest), c.q) << c.n << " / " << c.d;
        EXPECT_EQ(rest, c.r) << c.n << " % " << c.d;
    }
    std::mt19937_64 engine(0x5EED0011);
    for (int i = 0; i < 300000; ++i) {
        const int64_t n = int64_t(engine()) >> (engine() % 64);
        int64_t dv = int64_t(engine()) >> (engine() % 64);
        // INT64_MIN / -1 overflows, so the host has no result to compare with.
        if (dv == 0 || (n == INT64_MIN && dv == -1))
            continue;
        int64_t rest;
        ASSERT_EQ(dosrt::divideS64(n, dv, &rest), n / dv) << n << " / " << dv;
        ASSERT_EQ(rest, n % dv) << n << " % " << dv;
    }
}

TEST(Divide64, UnsignedZeroDivisorIsDefined)
{
    uint64_t rest;
    EXPECT_EQ(dosrt::divideU64(12345, 0, &rest), ~uint64_t(0));
    EXPECT_EQ(rest, 12345u);
}

}  // namespace
