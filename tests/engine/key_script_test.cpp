// Worked examples as key scripts: the display text and the registers after.
//
// Page 1 keys are '[' and their key (CLX "[ /", X<>Y "[ *", FIX "[ -",
// ROLL "[ 0", EEX "[ 7", CHS "[ 8", pi "[ 9", DEC/HEX "[ +", RAD/DEG
// "[ Enter", X^2 "[ .", A..F "[ 1".."[ 6"); page 2 keys are ']' and theirs
// (1/X "] /", Y^X "] *", e^X "] -", SIN "] 7", COS "] 8", TAN "] 9", ASN
// "] 4", ACS "] 5", ATN "] 6", STO "] 1", RCL "] 2", LST "] 3", 10^X "] 0",
// square root "] .", LNX "] +", LOG "] Enter").
#include <cmath>

#include "tests/engine/calculator_fixture.h"

namespace {

constexpr double any = NAN;   // register not checked
constexpr double pi = 3.141592653589793;

struct ScriptCase {
    const char* script;
    const char* display;
    double x;
    double y = any;
    double z = any;
    double lastX = any;
};

class KeyScripts : public Calculator, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(KeyScripts, DisplayAndRegisters) {
    const ScriptCase& c = GetParam();
    ASSERT_TRUE(run(c.script)) << "waited for a key that was not there";
    EXPECT_EQ(display(), c.display);
    EXPECT_EQ(calc.x, c.x);
    if (c.y == c.y) {
        EXPECT_EQ(calc.y, c.y);
    }
    if (c.z == c.z) {
        EXPECT_EQ(calc.z, c.z);
    }
    if (c.lastX == c.lastX) {
        EXPECT_EQ(calc.lastX, c.lastX);
    }
}

const ScriptCase entryCases[] = {
    {"1 2 . 5", "12.5000          ", 12.5, 0.0},
    {"3 Enter 4", "4.0000           ", 4.0, 3.0},
    {"3 Enter 4 + 5", "5.0000           ", 5.0, 7.0},
    {"7 Enter 2 + . 5", "0.5000           ", 0.5, 9.0},
    {"1 . 2 . 3", "1.2300           ", 1.23},
    // A number begun with the point after one with fraction digits: the
    // decimal scale starts again at 0.1, whatever ended the first number.
    {"1 . 2 5 Enter . 5", "0.5000           ", 0.5, 1.25},
    {"1 . 2 5 + . 5", "0.5000           ", 0.5, 1.25},
    {"1 . 2 5 [ 8 . 5", "0.5000           ", 0.5, -1.25},
    {"1 . 2 5 ] 1 3 . 5", "0.5000           ", 0.5, 1.25},
    {"1 . 2 5 Enter 5 . 5", "5.5000           ", 5.5, 1.25},
    {"1 . 5 [ / 2", "0.0200           ", 0.02, 0.0, any, 1.5},
    {"3 Enter 4 + [ / 5", "5.0000           ", 5.0, 0.0, any, 7.0},
    {"1 2 [ 8 3", "3.0000           ", 3.0, -12.0},
    {"5 Enter [ 9", "3.1416           ", pi, 5.0, 5.0},
    {"1 Enter 2 Enter 3 Enter 4 [ 0 [ 0 [ 0 [ 0", "4.0000           ", 4.0, 3.0, 2.0, 1.0},
    {"1 Enter 2 [ *", "1.0000           ", 1.0, 2.0, any, 2.0},
    {"5 ] 2 7", "0.0000           ", 0.0, 5.0, any, 5.0},          // RCL of an empty register
    {"5 ] 1 3 8 ] 2 3", "5.0000           ", 5.0, 8.0, any, 8.0},  // STO 3, 8, RCL 3
    {"5 ] 1 3 Pop ] 2 3", "5.0000           ", 5.0, 5.0},          // registers outlive a pop-up
    {"5 ] 1 + 6", "56.0000          ", 56.0, 0.0},                 // STO +: nothing stored, + consumed
    {"5 ] 2 + 6", "56.0000          ", 56.0, 0.0},                 // RCL +: nothing at all
    {"7 Enter 2 / ] 3", "2.0000           ", 2.0, 3.5},             // LST
    // After LST the next digit or point starts a number and lifts once more.
    {"7 [ 8 Enter ] 3 5", "5.0000           ", 5.0, 7.0, -7.0},
    {"7 [ 8 Enter ] 3 . 5", "0.5000           ", 0.5, 7.0, -7.0},
    {"7 [ 8 Enter ] 3 Enter 5", "5.0000           ", 5.0, 7.0, -7.0},
    {"2 [ 7 1 2 3 [ 7", "2.000000000    23", 2 * powerOfTen(23)},
    {"2 [ 7 5 [ 8 [ 7", "2.000000000    -5", 2 * powerOfTen(-5)},
    {"2 [ 7 [ 8 5 [ 7", "2.000000000    -5", 2 * powerOfTen(-5)},   // sign before the digit
    {"2 [ 7 5 [ 8 [ 8 [ 7", "200000.0000      ", 2e5},
    {"4 [ 7 [ 7 5", "5.0000           ", 5.0, 4.0},   // EEX ended at once lifts for the next digit
    {"3 [ 7 Ins 7 1", "1.0000           ", 1.0, 3.0},    // Insert as the page key inside EEX
    {"3 [ 7 + ] 2 [ ] 7", "300.0000         ", 300.0},     // other keys do nothing there
    {"1 . 5 Pop 2", "17.0000          ", 17.0},            // the point is forgotten
    {"[ - 2 2 . 5", "2.50             ", 2.5},               // FIX 2
    {"[ - 0 2 . 7", "3                ", 2.0 + 7 * 0.1},     // FIX 0 rounds
    {"5 [ - +", "5.0000           ", 5.0},                   // FIX + keeps four decimals
    {"[ + 1 [ 6", "1f               ", 31.0},
    {"[ + 1 2 3 4 5 6 7 8 9", "23456789         ", double(0x23456789)},
    {"[ + 5 . 3", "53               ", 83.0},                 // no point in hexadecimal
    {"[ + 5 [ 7 3", "53               ", 83.0},               // nor EEX
    {"[ + 5 [ 9", "5                ", 5.0, 0.0},            // nor pi
    {"[ + 5 [ - 3", "53               ", 83.0},               // nor FIX
    {"5 [ 1 [ 6 2", "52.0000          ", 52.0},               // A..F nothing in decimal
};
INSTANTIATE_TEST_SUITE_P(Entry, KeyScripts, ::testing::ValuesIn(entryCases));

const ScriptCase operationCases[] = {
    {"7 Enter 2 -", "5.0000           ", 5.0},
    {"9 Enter 7 Enter 2 /", "3.5000           ", 3.5, 9.0, 0.0, 2.0},
    {"6 Enter 7 *", "42.0000          ", 42.0, 0.0, any, 7.0},
    {"1 2 [ .", "144.0000         ", 144.0, 0.0, any, 12.0},
    {"4 ] /", "0.2500           ", 0.25, 0.0, any, 4.0},
    {"[ + 7 Enter 2 /", "3                ", 3.0},
    {"[ + 7 [ 8 Enter 2 /", "fffffffd         ", -3.0},
    {"[ + [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6", "ffffffff         ", -1.0},
    {"[ + [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 Enter 1 +", "0                ", 0.0},
    {"[ + 1 0 0 0 0 Enter 1 0 0 0 0 *", "0                ", 0.0},
    {"[ + 7 Enter 9 -", "fffffffe         ", -2.0},
    {"[ + 8 0 0 0 0 0 0 0 [ 8 Enter 1 [ 8 /", "80000000         ", -2147483648.0},
    {"[ + 7 f f f f f f f Enter 1 +", "8                ", 8.0},   // f is not a key
    {"[ + 7 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 [ 6 Enter 1 +", "80000000         ", -2147483648.0},
    {"2 . 7 5 Enter [ +", "2                ", 2.0, 2.75},
    {"2 . 7 5 Enter [ + +", "4                ", 4.0},
    {"2 . 5 [ + [ +", "2.0000           ", 2.0},
    {"2 . 5 [ Enter", "2.5000           ", 2.5},
    {"[ Enter 3 0 ] 7", "0.5000           ", 0.49999999999999994, any, any, 30.0},
    {"[ Enter 1 8 0 ] 7", "1.224646799   -16", std::sin(pi)},
    {"[ Enter 9 0 ] 9", "1.633123935    16", std::tan(90.0 * pi / 180.0)},
    {"[ Enter 6 0 ] 8", "0.5000           ", std::cos(60.0 * pi / 180.0)},
    // Degrees to radians as written, X times pi, then divided by 180: X
    // times (pi / 180) gives 5.510910596e-16 and 1814582150355041.
    {"[ Enter 8 1 0 ] 8", "2.327447899   -15", 2.3274478990165594e-15},
    {"[ Enter 8 1 0 ] 9", "429655160239049.9", 429655160239049.94},
    // and back, the result times 180, then divided by pi (not times 180 / pi,
    // which gives ...592).
    {"[ Enter . 0 0 3 ] 6", "0.1719           ", 0.1718868228800159},
    {"[ Enter 1 ] 4", "90.0000          ", 90.0},
    {"1 [ 8 ] 5", "3.1416           ", pi},
    {"1 ] 7", "0.8415           ", std::sin(1.0)},
    {"1 ] 8", "0.5403           ", std::cos(1.0)},
    {"1 ] 9", "1.5574           ", std::tan(1.0)},
    {"1 ] 4", "1.5708           ", pi / 2},
    {"[ Enter 2 ] /  ] 5", "60.0000          ", std::acos(0.5) * 180.0 / pi},
    // Y beyond 2^63 from decimal work: its low 32 bits, 1e20 mod 2^32.
    {"1 [ 7 2 0 [ 7 Enter [ + 5 +", "63100005         ", double(0x63100005)},
    {"1 ] 6", "0.7854           ", pi / 4},
    {"[ Enter 1 ] 6", "45.0000          ", 45.0},
    {"2 Enter 1 0 ] *", "1024.0000        ", 1024.0},
    {"2 [ 8 Enter 3 ] *", "-8.0000          ", -8.0},
    {"8 [ 8 Enter 3 ] *", "-512.0000        ", -512.0},
    {"0 Enter 2 ] *", "0.0000           ", 0.0},
    {"2 ] 0", "100.0000         ", 100.0},
    {"[ + 2 ] 0", "64               ", 100.0},
    {"[ + 9 ] 0", "3b9aca00         ", 1e9},
    {"[ + [ 1 ] 0", "540be400         ", double(0x540BE400)},
    {"[ + 2 ] .", "1                ", 1.0},
    {"[ + 2 Enter 2 8 ] *", "0                ", 0.0},
    {"[ + 3 [ .", "9                ", 9.0},
    {"[ + 6 4 ] Enter", "2                ", 2.0},   // 64h = 100
    {"1 ] -", "2.7183           ", std::exp(1.0)},
    {"1 0 0 ] Enter", "2.0000           ", 2.0},
    {"1 6 ] .", "4.0000           ", 4.0},
    {"1 ] +", "0.0000           ", 0.0},
    // Hexadecimal refusals: nothing changes, LAST X included.
    {"[ + 5 ] /", "5                ", 5.0, any, any, 0.0},
    {"[ + 5 ] +", "5                ", 5.0, any, any, 0.0},
    {"[ + 5 ] -", "5                ", 5.0, any, any, 0.0},
    {"[ + 1 ] 7", "1                ", 1.0, any, any, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Operations, KeyScripts, ::testing::ValuesIn(operationCases));

class Keys : public Calculator {};

TEST_F(Keys, SquareRootOfNegativeZeroIsNegativeZero) {
    ASSERT_TRUE(run("0 [ 8 ] ."));
    EXPECT_EQ(display(), "0.0000           ");
    EXPECT_TRUE(std::signbit(calc.x));
    EXPECT_EQ(seen.flashes.size(), 3u);   // 0, CHS and the root: no report
}

TEST_F(Keys, RadDegNeverConvertsX) {
    ASSERT_TRUE(run("1 [ Enter [ Enter [ Enter"));
    EXPECT_EQ(calc.x, 1.0);
    EXPECT_EQ(calc.angleMode, 1);
}

// A number stays open across a pop-up: the digit goes on without a lift.
TEST_F(Keys, NumberStaysOpenAcrossPopUp) {
    ASSERT_TRUE(run("4 Enter 1 Pop 2"));
    EXPECT_EQ(calc.x, 12.0);
    EXPECT_EQ(calc.y, 4.0);
}

// A long run of digits ends in overflow; X then returns to LAST X from the
// key before, since digit entry saves nothing.
TEST_F(Keys, LongDigitRunReturnsToLastX) {
    std::string script = "2 ] . ";
    for (int i = 0; i < 101; ++i) script += "9 ";
    ASSERT_TRUE(run(script + "Enter"));
    EXPECT_EQ(calc.x, 2.0);
    EXPECT_EQ(display(), "2.0000           ");
}

}  // namespace
