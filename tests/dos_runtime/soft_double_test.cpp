// Software double arithmetic against the host's hardware (SSE2), bit for bit,
// on edge operands paired with each other and on seeded random operands.
#include "platform/dos/runtime/softfloat/soft_double.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "tests/dos_runtime/sse_double.h"

namespace {

using sse::b;
using sse::d;

struct Operation {
    const char* name;
    uint64_t (*soft)(uint64_t, uint64_t);
    uint64_t (*hard)(uint64_t, uint64_t);
};
const Operation operations[] = {
    {"add", dosrt::addBits, sse::add},
    {"subtract", dosrt::subtractBits, sse::subtract},
    {"multiply", dosrt::multiplyBits, sse::multiply},
    {"divide", dosrt::divideBits, sse::divide},
};

// Operands where rounding, range and special values change behaviour, each
// with both signs.
std::vector<uint64_t> edgeOperands()
{
    const uint64_t magnitudes[] = {
        0,                       // zero
        1, 2, 3,                 // smallest subnormals
        0x000FFFFFFFFFFFFFull,   // largest subnormal
        0x0008000000000000ull,   // a subnormal with one bit
        0x0010000000000000ull,   // smallest normal
        0x0010000000000001ull,
        0x001FFFFFFFFFFFFFull,
        0x3CA0000000000000ull,   // 2^-53: half an ulp of 1
        0x3FEFFFFFFFFFFFFFull,   // 1 - ulp
        0x3FF0000000000000ull,   // 1
        0x3FF0000000000001ull,   // 1 + ulp
        0x3FF8000000000000ull,   // 1.5
        0x4000000000000000ull,   // 2
        0x4008000000000000ull,   // 3
        0x4024000000000000ull,   // 10
        0x4340000000000000ull,   // 2^53
        0x433FFFFFFFFFFFFFull,   // 2^53 - 1
        0x7FE0000000000000ull,   // 2^1023
        0x7FEFFFFFFFFFFFFFull,   // largest finite
        0x7FF0000000000000ull,   // infinity
        0x7FF8000000000000ull,   // quiet NaN
        0x7FF0000000000001ull,   // signalling NaN
        0x7FFC00000000ABCDull,   // NaN with a payload
        0x3FB999999999999Aull,   // 0.1
        0x400921FB54442D18ull,   // pi
    };
    std::vector<uint64_t> out;
    for (uint64_t m : magnitudes) {
        out.push_back(m);
        out.push_back(m | 0x8000000000000000ull);
    }
    return out;
}

// Random operands of every kind: raw bit patterns (so every exponent), and
// pairs with close exponents (cancellation, carries, exact ties).
class OperandSource {
public:
    explicit OperandSource(uint64_t seed) : engine_(seed) {}
    uint64_t raw() { return engine_(); }
    std::pair<uint64_t, uint64_t> pair()
    {
        const uint64_t x = engine_();
        switch (engine_() % 4) {
        case 0:
            return {x, engine_()};
        case 1: {  // exponents within a few of each other
            const uint64_t y = (engine_() & 0x800FFFFFFFFFFFFFull) | (x & 0x7FF0000000000000ull);
            return {x, y + ((engine_() % 8) << 52) * (x > (uint64_t(8) << 52))};
        }
        case 2: {  // short significands: exact results and ties
            const uint64_t mask = ~((uint64_t(1) << (engine_() % 52)) - 1);
            return {x & mask, (x ^ (engine_() & 0x80F0000000000000ull)) & mask};
        }
        default: {  // near the subnormal range or the top
            const uint64_t top = (engine_() & 1) ? 0x7FE0000000000000ull : 0;
            return {(x & 0x801FFFFFFFFFFFFFull) | top, engine_() & 0xBFFFFFFFFFFFFFFFull};
        }
        }
    }
private:
    std::mt19937_64 engine_;
};

std::string hex(uint64_t v)
{
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

TEST(SoftDouble, EdgeOperandPairsMatchHardware)
{
    const std::vector<uint64_t> edges = edgeOperands();
    for (const Operation& op : operations) {
        for (uint64_t x : edges) {
            for (uint64_t y : edges)
                ASSERT_EQ(hex(op.soft(x, y)), hex(op.hard(x, y))) << op.name << " " << hex(x) << " " << hex(y);
        }
    }
}

TEST(SoftDouble, RandomOperandsMatchHardware)
{
    for (const Operation& op : operations) {
        OperandSource source(0x5EED0001);
        for (int i = 0; i < 1000000; ++i) {
            const auto [x, y] = source.pair();
            const uint64_t soft = op.soft(x, y), hard = op.hard(x, y);
            if (soft != hard)
                FAIL() << op.name << " " << hex(x) << " " << hex(y) << ": " << hex(soft) << " != " << hex(hard);
        }
    }
}

// Significands made of long runs of ones and zeros, and quotients next to a
// whole number: where a quotient digit guessed from the divisor's top half is
// furthest off, and where the remainder is zero or tiny.
TEST(SoftDouble, DivisionOfPatternedSignificandsMatchesHardware)
{
    std::mt19937_64 engine(0x5EED0005);
    auto patterned = [&engine]() {
        uint64_t fraction = 0;
        int bit = 0;
        while (bit < 52) {
            const int run = 1 + int(engine() % 20);
            if (engine() & 1)
                fraction |= ((uint64_t(1) << run) - 1) << bit;
            bit += run;
        }
        fraction &= 0x000FFFFFFFFFFFFFull;
        return fraction | (uint64_t(1000 + engine() % 48) << 52);
    };
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t y = patterned();
        uint64_t x = patterned();
        if (i % 3 == 0) {  // x = y * small integer, nudged by an ulp or two
            const double product = d(y) * double(1 + engine() % 1000);
            x = b(product) + (engine() % 5) - 2;
        }
        ASSERT_EQ(dosrt::divideBits(x, y), sse::divide(x, y)) << hex(x) << " / " << hex(y);
        ASSERT_EQ(dosrt::divideBits(y, x), sse::divide(y, x)) << hex(y) << " / " << hex(x);
    }
}

// Quotients whose lower 32 bits are all ones: the remainder after the upper
// digit is then so close to the divisor that the lower digit's estimate is
// the largest one.
TEST(SoftDouble, DivisionWithAllOnesQuotientDigitMatchesHardware)
{
    std::mt19937_64 engine(0x5EED0006);
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t ySignificand = (engine() & 0x000FFFFFFFFFFFFFull) | (uint64_t(1) << 52);
        const uint64_t quotient = ((engine() | (uint64_t(1) << 62)) & ~(uint64_t(1) << 63)) | 0xFFFFFFFFull;
        const unsigned __int128 product = (unsigned __int128)quotient * ySignificand;
        const uint64_t xSignificand = uint64_t(product >> 62) + engine() % 3;
        if (xSignificand < ySignificand || xSignificand >= 2 * ySignificand)
            continue;
        const uint64_t x = (xSignificand & 0x000FFFFFFFFFFFFFull) | (uint64_t(1023) << 52);
        const uint64_t y = (ySignificand & 0x000FFFFFFFFFFFFFull) | (uint64_t(1023) << 52);
        ASSERT_EQ(dosrt::divideBits(x, y), sse::divide(x, y)) << hex(x) << " / " << hex(y);
    }
}

int hwCompare(uint64_t x, uint64_t y)
{
    const double a = d(x), c = d(y);
    if (a < c) return -1;
    if (a == c) return 0;
    if (a > c) return 1;
    return 2;
}

TEST(SoftDouble, ComparisonsMatchHardware)
{
    const std::vector<uint64_t> edges = edgeOperands();
    for (uint64_t x : edges) {
        for (uint64_t y : edges)
            ASSERT_EQ(dosrt::compareBits(x, y), hwCompare(x, y)) << hex(x) << " " << hex(y);
    }
    OperandSource source(0x5EED0002);
    for (int i = 0; i < 1000000; ++i) {
        const auto [x, y] = source.pair();
        ASSERT_EQ(dosrt::compareBits(x, y), hwCompare(x, y)) << hex(x) << " " << hex(y);
    }
}

TEST(SoftDouble, IntegersToDoubleRoundLikeHardware)
{
    const int64_t edges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN,
                             (int64_t(1) << 53) + 1, (int64_t(1) << 54) + 2, (int64_t(1) << 54) + 6,
                             -((int64_t(1) << 53) + 1), int64_t(0x7FFFFFFFFFFFFC00), int64_t(0x7FFFFFFFFFFFFDFF)};
    std::mt19937_64 engine(0x5EED0003);
    std::vector<int64_t> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 1000000; ++i)
        values.push_back(int64_t(engine() >> (engine() % 64)) * ((i & 1) ? -1 : 1));
    for (int64_t v : values) {
        ASSERT_EQ(dosrt::fromInt64(v), b(double(v))) << v;
        ASSERT_EQ(dosrt::fromUint64(uint64_t(v)), b(double(uint64_t(v)))) << v;
        ASSERT_EQ(dosrt::fromInt32(int32_t(v)), b(double(int32_t(v)))) << v;
        ASSERT_EQ(dosrt::fromUint32(uint32_t(v)), b(double(uint32_t(v)))) << v;
    }
}

TEST(SoftDouble, DoubleToIntegersTruncateLikeHardware)
{
    std::vector<uint64_t> values = edgeOperands();
    const double more[] = {0.5, -0.5, 0.999, -0.999, 2147483647.9, 2147483648.0, -2147483648.9, -2147483649.0,
                           4294967295.5, 4294967296.0, 9223372036854774784.0, 9223372036854775808.0,
                           -9223372036854775808.0, 18446744073709549568.0, 123456789.75, -987654321.25};
    for (double v : more)
        values.push_back(b(v));
    std::mt19937_64 engine(0x5EED0004);
    for (int i = 0; i < 1000000; ++i) {  // exponents around the integer widths
        const uint64_t exponent = 1000 + engine() % 100;
        values.push_back((engine() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    }
    for (uint64_t x : values) {
        ASSERT_EQ(dosrt::toInt64(x), sse::toInt64(x)) << hex(x);
        ASSERT_EQ(dosrt::toInt32(x), sse::toInt32(x)) << hex(x);
        ASSERT_EQ(dosrt::toUint32(x), uint32_t(sse::toInt64(x))) << hex(x);
        const double v = d(x);
        if (v > -1.0 && v < 18446744073709551616.0) {
            ASSERT_EQ(dosrt::toUint64(x), uint64_t(v)) << hex(x);
        }
    }
}

}  // namespace
