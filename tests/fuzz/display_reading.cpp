// The display's text read back and compared with X.
#include "tests/fuzz/display_reading.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/display_format.h"
#include "tests/fuzz/machine_checks.h"

namespace fuzz {
namespace {

// Parses the text from formatDisplay back into a number and compares it with X.
// checkDisplayReading first checks the 17 characters themselves, then uses the mode, the error
// flag and any blank inside the text to choose the hexadecimal, scientific or fixed reader. Each
// reader checks the form before it parses, so a malformed text is reported as such.
constexpr int fieldWidth = 17;

// Characters of the first `length` up to the trailing blanks.
int usedLength(const char* text, int length = fieldWidth) {
    while (length > 0 && text[length - 1] == ' ') --length;
    // A field of blanks gives 0, and a blank between other characters is still counted.
    return length;
}

bool allOf(const char* begin, const char* end, const char* allowed) {
    // strchr also finds the end mark of its string, so a zero byte has to be refused separately.
    // An empty range passes.
    for (const char* p = begin; p < end; ++p)
        if (*p == '\0' || std::strchr(allowed, *p) == nullptr) return false;
    return true;
}

void checkHex(const char* text, int used, double x) {
    check(used >= 1 && used <= 8 && allOf(text, text + used, "0123456789abcdef"),
          "hexadecimal display is not 1 to 8 hex digits");
    char digits[fieldWidth + 1];
    std::memcpy(digits, text, used);
    digits[used] = '\0';
    const unsigned long shown = std::strtoul(digits, nullptr, 16);
    // Both sides are cut to 32 unsigned bits, so ffffffff matches -1.
    check(uint32_t(shown) == uint32_t(value32(x)), "hexadecimal display is not the low 32 bits of X");
}

// "-d.ddddddddd" padded to 13, then the exponent in 4.
void checkScientific(const char* text, double x) {
    char mantissa[14];
    std::memcpy(mantissa, text, 13);
    mantissa[13] = '\0';
    const int digits = usedLength(mantissa, 13);
    const char* point = std::strchr(mantissa, '.');
    // Ten characters from the point to the end are the point and nine decimals: "-1.234567890" has
    // length 12 and its point at index 2.
    check(point != nullptr && mantissa + digits - point == 10 &&
              allOf(mantissa + (mantissa[0] == '-'), mantissa + digits, "0123456789."),
          "scientific mantissa is not nine decimals");
    check(allOf(text + 13, text + 17, " -0123456789"), "scientific exponent is not a number");
    // strtol skips the blanks before the exponent and stops at the end of the text, whose length
    // the caller has checked.
    const long exponent = std::strtol(text + 13, nullptr, 10);
    check(exponent >= -99 && exponent <= 99, "scientific exponent beyond -99..99");
    const long double shown = std::strtold(mantissa, nullptr) * powl(10.0L, exponent);
    // Rounding at the ninth decimal is off by up to 5e-10 for a mantissa of at least 1, half of
    // what is allowed here.
    check(fabsl(shown - x) <= 1e-9L * fabsl(x), "scientific display does not show X");
}

void checkFixed(const char* text, int used, double x) {
    check(allOf(text + (text[0] == '-'), text + used, "0123456789."), "fixed display is not a number");
    const char* point = static_cast<const char*>(std::memchr(text, '.', used));
    // "12.50" has two decimals, so X may differ by half a unit of the last one, 0.005. Without a
    // point the margin is 0.5.
    const int decimals = point ? int(text + used - point - 1) : 0;
    char copy[fieldWidth + 1];
    std::memcpy(copy, text, used);
    copy[used] = '\0';
    const long double shown = std::strtold(copy, nullptr);
    const long double halfUnit = 0.5L * powl(10.0L, -decimals);
    const long double slack = fabsl(x) * 0x1p-52L;   // the double nearest the decimal
    check(fabsl(shown - x) <= halfUnit + slack, "fixed display does not show X");
    // Minus zero equals 0.0, so it must show no sign either. A small negative X that rounds to
    // zero is not covered by this check.
    check(!(x == 0.0 && text[0] == '-'), "zero is shown with a minus sign");
}

}  // namespace

void checkDisplayReading(double x, uint8_t hexMode, uint8_t fixDigits) {
    const DisplayText d = formatDisplay(x, hexMode, fixDigits);
    check(std::strlen(d.text) == fieldWidth && allOf(d.text, d.text + fieldWidth,
                                                     " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                     "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
          "the display text is not 17 printable characters");
    const int used = usedLength(d.text);
    check(used == 0 || d.text[0] != ' ', "the display text starts with a blank");
    if (hexMode) {
        check(d.rangeError == 0, "a range error in hexadecimal");
        checkHex(d.text, used, x);
        return;
    }
    if (d.rangeError != 0) {
        check(used == 0, "a range error with text shown");
        // The bounds lie slightly inside 1e100 and 1e-99, which leaves room for an X that rounding
        // carries over the limit.
        check(!std::isfinite(x) || std::fabs(x) >= 9.9999999e99 || std::fabs(x) < 1.0000001e-99,
              "a range error for a showable X");
        return;
    }
    check(std::isfinite(x), "an infinite or NaN X shown");
    // A scientific mantissa has at most 12 characters in its 13 places, so a blank stands before
    // the exponent. A fixed number has none within its used length.
    if (std::memchr(d.text, ' ', used) != nullptr)
        checkScientific(d.text, x);
    else
        checkFixed(d.text, used, x);
}

}  // namespace fuzz
