// Every math error: its message while it waits, and what it leaves behind.
#include <cmath>

#include "engine/math_error.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "tests/engine/calculator_fixture.h"

namespace {

constexpr double any = NAN;   // register not checked

const char improper[] = "Improper Argument";
const char singularity[] = "Singularity      ";
const char overflow[] = "Overflow         ";
const char underflow[] = "Underflow        ";
const char noSignificance[] = "No Significance  ";

// A number as digit entry builds it: digits times ten, then each fraction
// digit times a scale divided by ten per digit.
double typed(const char* text) {
    double x = 0.0, scale = 0.1;
    bool point = false;
    for (; *text; ++text) {
        if (*text == '.') {
            point = true;
        } else if (!point) {
            x = 10.0 * x + (*text - '0');
        } else {
            x = x + (*text - '0') * scale;
            scale = scale / 10.0;
        }
    }
    return x;
}

struct ErrorCase {
    const char* script;    // ends with the key that fails
    const char* message;
    double x;              // after the key that ends the wait
    double lastX;
    double y = any;
};

class MathErrors : public Calculator, public ::testing::WithParamInterface<ErrorCase> {};

// The message stands in the display while the calculator waits; the key that
// ends the wait is swallowed, neither the failing key nor it is flashed, and
// the display then shows X.
TEST_P(MathErrors, MessageThenDefinedValue) {
    const ErrorCase& c = GetParam();
    ASSERT_TRUE(run(c.script));
    EXPECT_EQ(seen.displayWhenKeysRanOut, c.message) << "no report waited for a key";
    const size_t flashesBeforeReport = seen.flashes.size();

    TearDown();
    SetUp();
    ASSERT_TRUE(run(std::string(c.script) + " Enter"));
    EXPECT_EQ(seen.flashes.size(), flashesBeforeReport);
    EXPECT_EQ(calc.x, c.x);
    EXPECT_EQ(calc.lastX, c.lastX);
    if (c.y == c.y) {
        EXPECT_EQ(calc.y, c.y);
    }
    EXPECT_NE(display(), c.message);
    EXPECT_EQ(calc.flashKey, 0);
}

const ErrorCase errorCases[] = {
    // Zero divisor: nothing changes, LAST X included.
    {"5 Enter 2 + 7 Enter 0 /", improper, 0.0, 2.0, 7.0},
    {"5 Enter 2 + 0 ] /", improper, 0.0, 2.0, 7.0},
    {"0 [ 8 ] /", improper, -0.0, 0.0},
    {"[ + 0 ] /", improper, 0.0, 0.0},
    {"[ + 7 Enter 0 /", improper, 0.0, 0.0, 7.0},
    // Logarithms.
    {"0 ] +", singularity, 0.0, 0.0},
    {"0 ] Enter", singularity, 0.0, 0.0},
    {"5 [ 8 ] +", improper, 0.0, -5.0},
    {"5 [ 8 ] Enter", improper, 0.0, -5.0},
    // Square root.
    {"4 [ 8 ] .", improper, 0.0, -4.0},
    // Inverse sine and cosine, in both units.
    {"1 . 0 0 0 0 0 0 1 ] 4", improper, 0.0, typed("1.0000001")},
    {"[ Enter 2 ] 5", improper, 0.0, 2.0},
    // Sine, cosine and tangent of arguments beyond 2^53 in radians.
    {"9 0 0 7 1 9 9 2 5 4 7 4 0 9 9 2 ] 7", noSignificance, 0.0, 9007199254740992.0},
    {"1 [ 7 1 6 [ 7 ] 8", noSignificance, 0.0, 1e16},
    {"[ Enter 5 . 1 7 [ 7 1 7 [ 7 ] 9", noSignificance, 0.0, typed("5.17") * powerOfTen(17)},
    // e^X.
    {"7 1 0 ] -", overflow, 0.0, 710.0},
    {"7 0 9 . 7 9 ] -", overflow, 0.0, typed("709.79")},
    {"7 1 0 [ 8 ] -", underflow, 0.0, -710.0},
    // 10^X.
    {"3 0 8 . 2 6 ] 0", overflow, 0.0, typed("308.26")},
    {"3 0 7 . 6 6 [ 8 ] 0", underflow, 0.0, -typed("307.66")},
    // Y^X: the stack has dropped (6 was in Z).
    {"6 Enter 0 Enter 0 ] *", improper, 0.0, 0.0, 6.0},
    {"6 Enter 0 Enter 1 [ 8 ] *", improper, 0.0, -1.0, 6.0},
    {"6 Enter 8 [ 8 Enter . 5 ] *", improper, 1.0, typed(".5"), 6.0},
    {"6 Enter 8 [ 8 Enter 3 ] / ] *", improper, 1.0, 1.0 / 3.0, 6.0},
    {"6 Enter 2 [ 8 Enter 1 [ 7 1 9 [ 7 ] *", improper, 1.0, powerOfTen(19), 6.0},
    {"6 Enter 1 . 2 Enter 4 0 0 0 ] *", overflow, 0.0, 4000.0, 6.0},
    {"6 Enter 1 . 2 Enter 4 0 0 0 [ 8 ] *", underflow, 0.0, -4000.0, 6.0},
    // Results the display cannot show: X returns to LAST X, the operand.
    {"3 0 0 ] -", overflow, 300.0, 300.0},
    {"7 0 9 . 7 8 ] -", overflow, typed("709.78"), typed("709.78")},
    {"1 0 0 ] 0", overflow, 100.0, 100.0},
    {"1 [ 7 6 0 [ 7 [ .", overflow, powerOfTen(60), powerOfTen(60)},
    {"1 [ 7 6 0 [ 8 [ 7 [ .", underflow, powerOfTen(-60), powerOfTen(-60)},
    {"6 Enter 1 [ 7 6 0 [ 7 Enter *", overflow, powerOfTen(60), powerOfTen(60), 6.0},
    // Digit entry and EEX save nothing: X returns to the LAST X of the key
    // before them (the square root's operand).
    {"2 ] . 9 9 [ 7 9 9 [ 7", overflow, 2.0, 2.0},
};
INSTANTIATE_TEST_SUITE_P(Reports, MathErrors, ::testing::ValuesIn(errorCases));

class ErrorReport : public Calculator {};

// The message goes to the display field of the window where it stands now.
TEST_F(ErrorReport, WrittenWhereTheWindowStands) {
    ASSERT_TRUE(run("a z 0 ] +"));
    EXPECT_EQ(calc.windowCol, 0);
    EXPECT_EQ(calc.windowRow, 9);
    EXPECT_EQ(seen.displayWhenKeysRanOut, singularity);
}

// After a zero divisor the number being typed stays open: the next digit
// extends it, without a lift.
TEST_F(ErrorReport, ZeroDivisorLeavesEntryAsItWas) {
    ASSERT_TRUE(run("7 Enter 0 / Enter 5"));
    EXPECT_EQ(calc.x, 5.0);
    EXPECT_EQ(calc.y, 7.0);
    EXPECT_EQ(calc.z, 0.0);
}

// After a report by a function the next digit starts a new number.
TEST_F(ErrorReport, FunctionErrorLiftsForTheNextDigit) {
    ASSERT_TRUE(run("0 ] + Enter 5"));
    EXPECT_EQ(calc.x, 5.0);
    EXPECT_EQ(calc.y, 0.0);
    EXPECT_EQ(calc.lastX, 0.0);
    EXPECT_EQ(calc.liftState, 0);
}

// Kinds outside 1..5 are shown as "Exception" and the number.
TEST_F(ErrorReport, OtherKindsShowTheirNumber) {
    initVideo();
    memory::setNumLockOffWhenEmpty(false);
    memory::setNumLock(true);
    const struct {
        MathErrorKind kind;
        const char* text;
    } cases[] = {{6, "Exception 6      "}, {0, "Exception 0      "}, {-32768, "Exception -32768 "}};
    for (const auto& c : cases) {
        memory::pushKey('x');
        calc.flashKey = 5;
        EXPECT_EQ(reportMathError(c.kind), 0.0);
        EXPECT_EQ(liveDisplay(), c.text);
        EXPECT_EQ(calc.flashKey, 0);
        EXPECT_EQ(memory::keysQueued(), 0u);
    }
}

// The guarded functions' bounds, called directly: the value and whether a
// report (which takes a key) was made.
TEST(GuardedMath, BoundsAndValues) {
    memory::reset();
    resetCalcState();
    initVideo();
    memory::setNumLock(true);
    struct Case {
        double (*f)(double, double);
        double a, b;
        double value;
        bool reported;
    };
    auto sin = [](double a, double) { return guarded::sin(a); };
    auto asin = [](double a, double) { return guarded::asin(a); };
    auto acos = [](double a, double) { return guarded::acos(a); };
    auto exp = [](double a, double) { return guarded::exp(a); };
    auto log = [](double a, double) { return guarded::log(a); };
    auto sqrt = [](double a, double) { return guarded::sqrt(a); };
    auto pow = [](double a, double b) { return guarded::pow(a, b); };
    const double twoPow53 = 9007199254740992.0;
    const double expHigh = 709.7822265625;
    const double expLow = -708.39599609375;
    const Case cases[] = {
        {sin, twoPow53 - 1, 0, std::sin(twoPow53 - 1), false},
        {sin, -twoPow53, 0, 0.0, true},
        {asin, 1.0, 0, std::asin(1.0), false},
        {asin, -1.0, 0, std::asin(-1.0), false},
        {acos, -1.0, 0, 3.141592653589793, false},
        {acos, -1.0000000000000002, 0, 0.0, true},
        {exp, std::nextafter(expHigh, 0.0), 0, std::exp(std::nextafter(expHigh, 0.0)), false},
        {exp, expHigh, 0, 0.0, true},
        {exp, expLow, 0, 0.0, true},
        {exp, std::nextafter(expLow, 0.0), 0, std::exp(std::nextafter(expLow, 0.0)), false},
        {log, -0.0, 0, 0.0, true},
        {sqrt, -0.0, 0, -0.0, false},
        {pow, 0.0, 2.0, 0.0, false},
        {pow, 0.0, -0.0, 0.0, true},
        {pow, -3.0, 0.0, 1.0, false},
        {pow, -2.0, 2.0, 4.0, false},
        {pow, -2.0, -3.0, -0.125, false},
        {pow, -2.0, 9223372036854775808.0, 1.0, true},
        {pow, -1.0, 9223372036854774784.0, 1.0, false},   // even, below 2^63
        {pow, 10.0, 308.0, 1e308, false},
        {pow, 2.0, -1021.0, std::ldexp(1.0, -1021), false},
        {pow, 2.0, -1022.0, 0.0, true},   // e^(-1022 ln 2) is below the bound
        {pow, 2.0, 1024.0, 0.0, true},
    };
    for (const Case& c : cases) {
        memory::pushKey('x');
        double value;
        {
            FloatTraps traps;
            value = c.f(c.a, c.b);
        }
        EXPECT_EQ(value, c.value) << c.a << ", " << c.b;
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.a << ", " << c.b;
        EXPECT_EQ(memory::keysQueued() == 0, c.reported) << c.a << ", " << c.b;
        while (memory::keysQueued() > 0) platform::readKey();
    }
}

}  // namespace
