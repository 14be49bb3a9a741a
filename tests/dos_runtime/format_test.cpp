// The DOS build's snprintf against glibc's, byte for byte: a table of the
// conversions it has, and a million seeded doubles per format the
// calculator prints with.
#include "platform/dos/runtime/printf/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tests/dos_runtime/double_samples.h"

namespace {

// Both printers on the same arguments; the outputs and lengths must agree.
template <typename... Args>
void expectSame(const char* format, Args... args)
{
    // The largest double under "%.400f" needs 309 + 1 + 400 = 710 characters, more than these
    // buffers hold. Both printers then truncate, and the returned lengths still compare the full
    // count.
    char ours[600], theirs[600];
    const int ourLength = dosrt::format(ours, sizeof ours, format, args...);
    const int theirLength = std::snprintf(theirs, sizeof theirs, format, args...);
    EXPECT_STREQ(ours, theirs) << "format \"" << format << "\"";
    EXPECT_EQ(ourLength, theirLength) << "format \"" << format << "\"";
}

TEST(Format, IntegersWithWidthAndTheMinusFlag)
{
    const int ints[] = {0, 1, -1, 7, 42, -42, 12345, INT32_MAX, INT32_MIN};
    const char* formats[] = {"%d", "%4d", "%-4d|", "%-7d|", "%12d", "%x", "%8x", "%-17x|"};
    for (const char* f : formats) {
        for (int v : ints)
            expectSame(f, v);
    }
    // The values fit 32 bits but travel as the host's long: where that has 64 bits, -1 under %lx
    // prints sixteen f digits.
    const long longs[] = {0, -1, 305419896, -305419896, INT32_MIN, INT32_MAX};
    for (long v : longs) {
        expectSame("%ld", v);
        expectSame("%-17lx|", v);
        expectSame("%lx", v);
    }
    expectSame("100%% sure");
    expectSame("");
}

// Only what the calculator prints with is converted; the rest of a
// conversion is copied as it stands, and no argument is taken for it.
TEST(Format, OtherConversionsAndFlagsAreCopied)
{
    const struct {
        const char* format;
        const char* printed;
    } cases[] = {{"a%qb", "a%qb"}, {"end%", "end%"}, {"%s|%d", "%s|7"}, {"%+d|%d", "%+d|7"},
                 {"%#x|%d", "%#x|7"}, {"%*d|%d", "%*d|7"}, {"%lld|%d", "%lld|7"}, {"%u|%X|%d", "%u|%X|7"}};
    // Each case passes the single argument 7. A copied conversion that consumed it would leave
    // none for the %d after it.
    for (const auto& c : cases) {
        char out[32];
        EXPECT_EQ(dosrt::format(out, sizeof out, c.format, 7), int(std::strlen(c.printed))) << c.format;
        EXPECT_STREQ(out, c.printed) << c.format;
    }
}

TEST(Format, TruncatesToTheBufferAndCountsAll)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    // Size 5 holds four digits and the terminator, while the result counts all nine digits. out[5]
    // must keep its fill, being past the given size.
    EXPECT_EQ(dosrt::format(out, 5, "%d", 123456789), 9);
    EXPECT_STREQ(out, "1234");
    EXPECT_EQ(out[5], 'x');
    EXPECT_EQ(dosrt::format(out, 0, "%d", 123), 3);
    EXPECT_EQ(out[0], '1');  // size 0: nothing written
    // 1.5 prints as 1.500000, eight characters, of which size 1 leaves room for the terminator
    // alone.
    EXPECT_EQ(dosrt::format(out, 1, "%f", 1.5), 8);
    EXPECT_STREQ(out, "");
}

TEST(Format, FixedPointSpecialValuesAndWidths)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Exact ties go to the even digit: under "%.0f" 0.5 gives 0, but 1.5 and 2.5 both give 2.
    // 999.9996 under "%.3f" carries through every digit to 1000.000.
    const double values[] = {0.0, -0.0, inf, -inf, nan, -nan, 0.5, 1.5, 2.5, -0.5, 0.05, 9.5, 99.5, 999.9996,
                             0.125, 0.375, 1e-5, 123456.5, 5e-324, 1.7976931348623157e308, 1e22, 1e23,
                             4503599627370495.5, 9007199254740993.0, 0.999999999, 1e15 + 0.3, -4.5e-17};
    // "%.400f" reaches into the digits of 5e-324, whose first nonzero digit is at decimal place
    // 324.
    const char* formats[] = {"%f", "%.0f", "%.1f", "%.2f", "%-12.3f|", "%12.3f", "%3.0f", "%-17.9f|", "%-13.9f|",
                             "%.20f", "%.400f", "%10f", "%-10f|", "%-17.0f|"};
    for (const char* f : formats) {
        for (double v : values)
            expectSame(f, v);
    }
}

class RandomDoubles : public testing::TestWithParam<const char*> {};

TEST_P(RandomDoubles, MatchGlibc)
{
    const char* f = GetParam();
    // The seed is the same for all formats, but the sampler reads the precision from f, so the
    // near-ties fall at the digit where this format rounds.
    numlet_test::DoubleSamples samples(0x5EED0100, f);
    for (int i = 0; i < 1000000; ++i) {
        const double v = samples.next();
        // Enough for the longest result: sign, 309 digits, point and 9 decimals make 320
        // characters.
        char ours[400], theirs[400];
        dosrt::format(ours, sizeof ours, f, v);
        std::snprintf(theirs, sizeof theirs, f, v);
        // FAIL leaves the test at the first mismatch; the hexadecimal form identifies the double
        // exactly.
        if (std::strcmp(ours, theirs) != 0)
            FAIL() << f << " of " << std::hexfloat << v << ": \"" << ours << "\" != \"" << theirs << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(CalculatorFormats, RandomDoubles, testing::ValuesIn(numlet_test::kCalculatorFormats));

TEST(Format, RandomIntegersMatchGlibc)
{
    std::mt19937_64 engine(0x5EED0101);
    for (int i = 0; i < 1000000; ++i) {
        // Shifts up to 32 fill all 32 bits, so negative values occur; larger shifts give shorter
        // nonnegative ones, below 16 for a shift of 60.
        const int32_t v = int32_t(engine() >> (engine() % 64));
        char ours[64], theirs[64];
        // %lx of a 32-bit long, as the DOS build passes it.
        dosrt::format(ours, sizeof ours, "%4d|%-17lx|%ld", v, long(uint32_t(v)), long(v));
        std::snprintf(theirs, sizeof theirs, "%4d|%-17lx|%ld", v, long(uint32_t(v)), long(v));
        ASSERT_STREQ(ours, theirs);
    }
}

}  // namespace
