// X as display text: the hexadecimal, zero, fixed-point and scientific forms.
#include "engine/display_format.h"

#include <cmath>
#include <cstdio>

#include "engine/math_error.h"
#include "face/text_screen.h"

namespace {

constexpr int fieldWidth = 17;
constexpr double twoPow31 = 2147483648.0;
constexpr double twoPow32 = 4294967296.0;
constexpr double fixedLowerBound = 0.0001;
constexpr int fixedDigitLimit = 16;

// Its sixth character is replaced by the number of decimals, in a copy.
const char fixedTemplate[] = "%-17. f";

// Read from the bits, not compared: even an equality test of a signalling
// NaN raises the invalid-operation condition.
bool isFinite(double v) {
    uint64_t bits;
    __builtin_memcpy(&bits, &v, sizeof bits);
    constexpr uint64_t exponentBits = 0x7FF0000000000000ull;
    return (bits & exponentBits) != exponentBits;
}

// Copies exactly 17 cells of printed text into the display text, padding with
// blanks should the printout have come out shorter.
void fitField(const char* printed, char* text) {
    int i = 0;
    for (; i < fieldWidth && printed[i] != '\0'; ++i) text[i] = printed[i];
    for (; i < fieldWidth; ++i) text[i] = ' ';
    text[fieldWidth] = '\0';
}

void printFixed(double v, int decimals, char* text) {
    char format[sizeof fixedTemplate];
    for (unsigned i = 0; i < sizeof fixedTemplate; ++i) format[i] = fixedTemplate[i];
    format[5] = char('0' + decimals);
    char printed[64];
    std::snprintf(printed, sizeof printed, format, v);
    fitField(printed, text);
}

// Digits before the point, the minus sign counted; the floor makes -9.5 a
// three-character number, like -10.
int integerDigits(double x) {
    const double f = std::floor(x);
    if (std::fabs(f) < 1.0) return 0;
    int n = int(std::floor(std::log10(std::fabs(f)) + 1.0));
    if (f < 0.0) ++n;
    return n;
}

// The scientific form, or the range error when the exponent leaves -99..99.
MathErrorKind printScientific(double x, char* text) {
    const double lg = std::log10(std::fabs(x));
    const double exponent = std::floor(lg);
    if (exponent > 99.0) return overflowError;
    if (exponent < -99.0) return underflowError;
    // Not normalised again: 9.9999999995 and up prints as 10.000000000.
    double mantissa = std::pow(10.0, lg - exponent);
    if (x < 0.0) mantissa = -mantissa;
    char printed[64];
    const int used = std::snprintf(printed, sizeof printed, "%-13.9f", mantissa);
    if (used > 0 && used < int(sizeof printed)) {
        std::snprintf(printed + used, sizeof printed - used, "%4d", int(exponent));
    }
    fitField(printed, text);
    return 0;
}

}  // namespace

int32_t value32(double v) {
    if (!isFinite(v)) return 0;
    // Whole part toward zero, then its remainder modulo 2^32, all in doubles:
    // every step is exact, for any magnitude.
    const double whole = v < 0.0 ? -std::floor(-v) : std::floor(v);
    double low = whole - std::floor(whole / twoPow32) * twoPow32;
    if (low >= twoPow31) low -= twoPow32;
    return int32_t(low);
}

DisplayText formatDisplay(double x, uint8_t hexMode, uint8_t fixDigits) {
    DisplayText d;
    d.x = x;
    d.rangeError = 0;
    fitField("", d.text);
    if (fixDigits > 9) fixDigits = 9;

    if (hexMode) {
        const int32_t v = value32(x);
        d.x = double(v);
        char printed[32];
        std::snprintf(printed, sizeof printed, "%-17lx", (unsigned long)uint32_t(v));
        fitField(printed, d.text);
        return d;
    }
    if (!isFinite(x)) {
        // Shown like a result too large for the display: LAST X comes back.
        d.rangeError = overflowError;
        return d;
    }
    if (x == 0.0) {
        printFixed(0.0, fixDigits, d.text);   // the constant: no minus sign
        return d;
    }
    const int n = integerDigits(x);
    if (n < fixedDigitLimit && std::fabs(x) > fixedLowerBound) {
        const int decimals = fixDigits + n >= fieldWidth ? fixedDigitLimit - n : fixDigits;
        printFixed(x, decimals, d.text);
        return d;
    }
    d.rangeError = printScientific(x, d.text);
    return d;
}

void showX() {
    DisplayText d = formatDisplay(calc.x, calc.hexMode, calc.fixDigits);
    if (d.rangeError != 0) {
        reportMathError(d.rangeError);
        calc.x = calc.lastX;
        d = formatDisplay(calc.x, calc.hexMode, calc.fixDigits);
        // LAST X has always been shown before, so this cannot fail; should it
        // ever, X becomes 0 rather than waiting on error after error.
        if (d.rangeError != 0) d = formatDisplay(0.0, calc.hexMode, calc.fixDigits);
    }
    calc.x = d.x;
    gotoCell(uint8_t(calc.windowCol + 2), uint8_t(calc.windowRow + 2));
    putString(d.text, attrNormal);
}
