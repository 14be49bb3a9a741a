// The coprocessor kind of the double entry points, run on the host's own
// x87 set up as the DOS start-up sets it: every result must equal the SSE2
// one, including products and quotients in the subnormal range, which the
// x87 alone rounds twice.
#include "platform/dos/runtime/softfloat/x87_double.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/dos_runtime/sse_double.h"

namespace {

// Runs the test body with the x87 at 53-bit precision, round to nearest, all
// exceptions masked (control word 027Fh), and puts the host's setting back.
class X87Double : public testing::Test {
protected:
    void SetUp() override
    {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const uint16_t control = 0x027F;
        asm volatile("fldcw %0" : : "m"(control));
    }
    void TearDown() override { asm volatile("fldcw %0" : : "m"(saved_)); }

private:
    uint16_t saved_ = 0;
};

uint64_t rawX87Mul(uint64_t x, uint64_t y) { uint64_t r; asm("fldl %1\n\tfmull %2\n\tfstpl %0" : "=m"(r) : "m"(x), "m"(y)); return r; }
uint64_t rawX87Div(uint64_t x, uint64_t y) { uint64_t r; asm("fldl %1\n\tfdivl %2\n\tfstpl %0" : "=m"(r) : "m"(x), "m"(y)); return r; }

TEST_F(X87Double, SubnormalResultsRoundedTwiceAreRedone)
{
    // Pairs whose x87 result, stored, is one subnormal ulp off.
    struct Case { uint64_t a, b, ieee; bool divide; };
    const Case cases[] = {
        {0x20066a4573fdcb20, 0x1fdf122765663303, 0x000570eaa9feb0a5, false},
        {0x2003e018d181e2c5, 0x1fc35e14321edc01, 0x000180efb20fac15, false},
        {0x1fbb450488d785b9, 0x5fe9bc5ec2d354ab, 0x000087a0e073b335, true},
        {0x1ff8d6ee755dc21a, 0x5fe3dbb2a2c88c5a, 0x000a01bc6a9ea3a7, true},
    };
    for (const Case& c : cases) {
        const uint64_t raw = c.divide ? rawX87Div(c.a, c.b) : rawX87Mul(c.a, c.b);
        EXPECT_NE(raw, c.ieee) << "the x87 alone should round this twice";
        EXPECT_EQ(c.divide ? dosrt::x87Divide(c.a, c.b) : dosrt::x87Multiply(c.a, c.b), c.ieee);
    }
}

TEST_F(X87Double, RandomOperandsMatchSse)
{
    std::mt19937_64 engine(0x5EED0020);
    for (int i = 0; i < 300000; ++i) {
        // Exponents that put products and quotients all over the range,
        // the subnormal end and overflow included.
        const uint64_t x = (engine() & 0x800FFFFFFFFFFFFFull) | ((engine() % 2047) << 52);
        const uint64_t y = (engine() & 0x800FFFFFFFFFFFFFull) | ((engine() % 2047) << 52);
        const uint64_t near = (engine() & 0x800FFFFFFFFFFFFFull) | ((1023 - 1022 + engine() % 60) << 52);
        ASSERT_EQ(dosrt::x87Multiply(x, y), sse::multiply(x, y)) << std::hex << x << " " << y;
        ASSERT_EQ(dosrt::x87Divide(x, y), sse::divide(x, y)) << std::hex << x << " " << y;
        ASSERT_EQ(dosrt::x87Multiply(near, y), sse::multiply(near, y)) << std::hex << near << " " << y;
        ASSERT_EQ(dosrt::x87Add(x, y), sse::add(x, y)) << std::hex << x << " " << y;
        ASSERT_EQ(dosrt::x87Subtract(near, y), sse::subtract(near, y)) << std::hex << near << " " << y;
    }
}

}  // namespace
