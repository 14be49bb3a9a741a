// The display forms as a pure function, and showX's range restore on screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/display_format.h"
#include "tests/engine/calculator_fixture.h"

namespace {

struct FormatCase {
    double x;
    uint8_t hexMode;
    uint8_t fixDigits;
    const char* text;   // exactly 17 characters
    double xAfter;
};

const FormatCase formatCases[] = {
    {0.0, 0, 4, "0.0000           ", 0.0},
    {-0.0, 0, 4, "0.0000           ", -0.0},
    {0.0, 0, 0, "0                ", 0.0},
    {7.2, 0, 4, "7.2000           ", 7.2},
    {1234.5678, 0, 2, "1234.57          ", 1234.5678},
    {-0.5, 0, 4, "-0.5000          ", -0.5},
    {-9.5, 0, 4, "-9.5000          ", -9.5},
    {0.00010001, 0, 4, "0.0001           ", 0.00010001},
    {0.0001, 0, 4, "1.000000000    -4", 0.0001},
    {-0.00012, 0, 4, "-0.0001          ", -0.00012},
    {0.00001, 0, 4, "1.000000000    -5", 0.00001},
    {123456789012345.6, 0, 4, "123456789012345.6", 123456789012345.6},
    {-12345678901234.5, 0, 4, "-12345678901234.5", -12345678901234.5},
    {12345678901234.5, 0, 9, "12345678901234.50", 12345678901234.5},
    {1e15, 0, 4, "1.000000000    15", 1e15},
    {-123456789012345.0, 0, 4, "-1.234567890   14", -123456789012345.0},
    {1.5e20, 0, 0, "1.500000000    20", 1.5e20},
    {1.5e20, 0, 9, "1.500000000    20", 1.5e20},
    {-1.5e-20, 0, 4, "-1.500000000  -20", -1.5e-20},
    {9.99999999996e20, 0, 4, "10.000000000   20", 9.99999999996e20},
    {1e99, 0, 4, "1.000000000    99", 1e99},
    {1e-99, 0, 4, "1.000000000   -99", 1e-99},
    {255.9, 1, 4, "ff               ", 255.0},
    {3.99, 1, 0, "3                ", 3.0},
    {-2.5, 1, 4, "fffffffe         ", -2.0},
    {-1.0, 1, 4, "ffffffff         ", -1.0},
    {4294967295.0, 1, 4, "ffffffff         ", -1.0},
    {4294967296.0, 1, 4, "0                ", 0.0},
    {3e9, 1, 4, "b2d05e00         ", 3e9 - 4294967296.0},
    {0.0, 1, 9, "0                ", 0.0},
    // Every decimal count of the fixed form.
    {2.0 / 3.0, 0, 0, "1                ", 2.0 / 3.0},
    {2.0 / 3.0, 0, 9, "0.666666667      ", 2.0 / 3.0},
    // Decimals are cut so the field holds integer digits, point and the rest.
    {123456789.25, 0, 9, "123456789.2500000", 123456789.25},
};

TEST(FormatDisplay, WorkedTable) {
    for (const FormatCase& c : formatCases) {
        const DisplayText d = formatDisplay(c.x, c.hexMode, c.fixDigits);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(d.rangeError, 0);
        EXPECT_STREQ(d.text, c.text);
        EXPECT_EQ(d.x, c.xAfter);
    }
}

TEST(FormatDisplay, ExponentBeyondRangeIsAnError) {
    struct RangeCase {
        double x;
        MathErrorKind kind;
    };
    const RangeCase cases[] = {
        {1e100, 3}, {-1e100, 3}, {1.7976931348623157e308, 3},
        {1e-100, 4}, {-1e-100, 4}, {4.9406564584124654e-324, 4},
        {INFINITY, 3}, {-INFINITY, 3}, {NAN, 3},
    };
    for (const RangeCase& c : cases) {
        const DisplayText d = formatDisplay(c.x, 0, 4);
        EXPECT_EQ(d.rangeError, c.kind) << c.x;
        EXPECT_EQ(std::strlen(d.text), 17u);
    }
}

// Beyond 2^63 the 32-bit value stays the low 32 bits of the whole number;
// the infinities and NaN give 0.
TEST(Value32, WholeNumberModuloTwoToThe32) {
    struct Case {
        double v;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0}, {-0.0, 0}, {2.9, 2}, {-2.9, -2},
        {2147483647.0, 2147483647}, {2147483648.0, INT32_MIN}, {-2147483648.0, INT32_MIN},
        {-2147483649.0, 2147483647}, {4294967297.0, 1},
        {9007199254740993.0, 0},                      // 2^53 + 1 rounds to 2^53
        {9223372036854775808.0, 0},                   // 2^63
        {-9223372036854775808.0, 0},
        {9223372036854777856.0, 2048},                // 2^63 + 2^11
        {-9223372036854777856.0, -2048},
        {1e300, int32_t(0)},                          // a multiple of 2^32
        {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(value32(c.v), c.expected) << c.v;
}

TEST(Value32, AgreesWithTruncationToSixtyFourBits) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::ldexp(double(random() >> 11), int(random() % 62) - 52) *
                         ((random() & 1) ? -1.0 : 1.0);
        if (std::fabs(v) >= 9223372036854775808.0) continue;
        const int64_t whole = int64_t(v);
        ASSERT_EQ(value32(v), int32_t(uint32_t(uint64_t(whole)))) << v;
    }
}

// What the text claims must be X: the number read back from the text lies
// within the rounding of its own form.
void expectTextShowsValue(const DisplayText& d, double x) {
    const std::string text(d.text);
    const size_t firstBlank = text.find(' ');
    if (firstBlank != std::string::npos && text.find_first_not_of(' ', firstBlank) != std::string::npos) {
        // Scientific: a mantissa, blanks, then the exponent in the last cells.
        const double mantissa = std::strtod(text.substr(0, 13).c_str(), nullptr);
        const int exponent = std::atoi(text.substr(13).c_str());
        const double shown = mantissa * std::pow(10.0, exponent);
        ASSERT_NEAR(shown / x, 1.0, 1e-9) << text << " for " << x;
        return;
    }
    const double shown = std::strtod(d.text, nullptr);
    const size_t point = text.find('.');
    const size_t end = text.find(' ');
    const int decimals = point == std::string::npos ? 0 : int((end == std::string::npos ? 17 : end) - point - 1);
    ASSERT_LE(std::fabs(shown - x), 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(x) * 1e-15)
        << text << " for " << x;
}

// Random bit patterns, NaN, infinities and subnormals among them: always 17
// characters, a defined result, and under the traps no floating-point
// condition.
TEST(FormatDisplay, RandomBitPatterns) {
    std::mt19937_64 random(2026);
    FloatTraps traps;
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = random();
        if (i % 4 == 1) bits &= 0x800FFFFFFFFFFFFFull;   // subnormals and zeros
        if (i % 4 == 2) bits = (bits & 0x800FFFFFFFFFFFFFull) | (uint64_t(0x3C0 + random() % 0x80) << 52);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        const uint8_t hexMode = uint8_t(random() % 2);
        const uint8_t fixDigits = uint8_t(random() % 12);
        const DisplayText d = formatDisplay(x, hexMode, fixDigits);
        ASSERT_EQ(std::strlen(d.text), 17u);
        if (hexMode) {
            ASSERT_EQ(d.rangeError, 0);
            ASSERT_EQ(d.x, double(value32(x)));
            continue;
        }
        if (d.rangeError != 0) {
            ASSERT_TRUE(d.rangeError == 3 || d.rangeError == 4);
            continue;
        }
        ASSERT_TRUE(x == d.x || (x != x && d.x != d.x));
        expectTextShowsValue(d, x);
    }
}

// The fixed form's rounding carry never pushes the text past 17 cells: the
// doubles just below each power of ten, at every decimal count.
TEST(FormatDisplay, JustBelowPowersOfTen) {
    for (int power = -3; power <= 16; ++power) {
        const double top = std::pow(10.0, power);
        for (double x : {std::nextafter(top, 0.0), -std::nextafter(top, 0.0), top - top * 1e-12}) {
            for (uint8_t fix = 0; fix <= 9; ++fix) {
                const DisplayText d = formatDisplay(x, 0, fix);
                ASSERT_EQ(std::strlen(d.text), 17u);
                ASSERT_EQ(d.rangeError, 0) << x;
                expectTextShowsValue(d, x);
            }
        }
    }
}

class ShowX : public Calculator {};

// A result the display cannot show: the report, then LAST X is shown.
TEST_F(ShowX, RangeErrorPutsLastXBack) {
    calc.lastX = 42.0;
    calc.x = 1e100;
    ASSERT_TRUE(run("Enter"));   // the report takes the key
    EXPECT_EQ(calc.x, 42.0);
    EXPECT_EQ(display(), "42.0000          ");
}

// An infinite or NaN X is treated as an overflow; when LAST X cannot be shown
// either, X becomes 0 instead of reporting forever.
TEST_F(ShowX, NonFiniteValuesKeepTheCalculatorGoing) {
    calc.x = NAN;
    calc.lastX = INFINITY;
    ASSERT_TRUE(run("Enter 5"));   // Enter ends the overflow report
    EXPECT_EQ(calc.x, 5.0);
    EXPECT_EQ(calc.y, 0.0);   // the face showed 0 before the first key
    EXPECT_EQ(display(), "5.0000           ");
}

TEST_F(ShowX, HexModeFoldsNonFiniteValuesToZero) {
    calc.hexMode = 1;
    calc.x = -INFINITY;
    ASSERT_TRUE(run(""));
    EXPECT_EQ(calc.x, 0.0);
    EXPECT_EQ(display(), "0                ");
}

}  // namespace
