// snprintf's conversions: parsing the format, integers and fixed-point
// doubles printed from their exact binary value.
#include "platform/dos/runtime/printf/format.h"

#include <cstdint>

#include "platform/dos/runtime/intmath/divide64.h"

namespace dosrt {

namespace {

// Where the characters go: into the caller's buffer as far as it reaches,
// counting all of them. With no buffer it only counts.
struct Output {
    char* out;
    size_t size;
    size_t length;

    void put(char c)
    {
        if (length + 1 < size)
            out[length] = c;
        ++length;
    }
    void repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
};

struct Conversion {
    bool left = false;      // '-'
    int width = 0;
    int precision = -1;     // -1: not given
};

// The field around a converted value: sign, digits, and padding to the
// width on the side the flag asks for.
void putField(Output& o, const Conversion& conv, const char* sign, const char* body, int bodyLength)
{
    const int signLength = *sign != 0 ? 1 : 0;
    const int total = signLength + bodyLength;
    const int pad = conv.width > total ? conv.width - total : 0;
    if (!conv.left)
        o.repeat(' ', pad);
    if (signLength != 0)
        o.put(*sign);
    for (int i = 0; i < bodyLength; ++i)
        o.put(body[i]);
    if (conv.left)
        o.repeat(' ', pad);
}

// ---- integers -------------------------------------------------------------

// %d (negative: a minus sign) and %x; as wide as a long, which is int's
// width in the DOS build, so the division is the machine's own.
void putInteger(Output& o, const Conversion& conv, unsigned long magnitude, bool negative, unsigned base)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    char body[24];
    for (int i = 0; i < count; ++i)
        body[i] = digits[count - 1 - i];
    putField(o, conv, negative ? "-" : "", body, count);
}

// ---- doubles in fixed point ------------------------------------------------

// A big unsigned integer, 32-bit words, least significant first. 35 words
// hold 2^1024 * 2^53 and the 1074 fraction bits of the smallest subnormal.
struct BigNumber {
    static constexpr int Capacity = 36;
    uint32_t word[Capacity];
    int used;  // words in use; those above are zero

    bool isZero() const
    {
        for (int i = 0; i < used; ++i) {
            if (word[i] != 0)
                return false;
        }
        return true;
    }
    // this = this * factor; returns the word carried out of the top.
    uint32_t multiply(uint32_t factor)
    {
        uint32_t carry = 0;
        for (int i = 0; i < used; ++i) {
            const uint64_t p = uint64_t(word[i]) * factor + carry;
            word[i] = uint32_t(p);
            carry = uint32_t(p >> 32);
        }
        return carry;
    }
    // this = this / divisor; returns the remainder.
    uint32_t divide(uint32_t divisor)
    {
        uint32_t rest = 0;
        for (int i = used - 1; i >= 0; --i)
            word[i] = divide64by32(rest, word[i], divisor, &rest);
        while (used > 0 && word[used - 1] == 0)
            --used;
        return rest;
    }
    // this = v << shift, in `words` words.
    void setShifted(uint64_t v, int shift, int words)
    {
        used = words;
        for (int i = 0; i < used; ++i)
            word[i] = 0;
        const int at = shift / 32, bit = shift % 32;
        const uint32_t parts[3] = {uint32_t(v << bit), uint32_t(bit == 0 ? v >> 32 : v >> (32 - bit)),
                                   uint32_t(bit == 0 ? 0 : (v >> 32) >> (32 - bit))};
        for (int i = 0; i < 3; ++i) {
            if (at + i < used)
                word[at + i] = parts[i];
        }
    }
};

constexpr uint32_t Billion = 1000000000;
constexpr uint32_t powersOfTen[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Digits on their way out. A run of nines is held back with the digit before
// it until a later digit shows that no carry from rounding can reach them;
// the digit before the first one is a 0 that is printed only if a carry turns
// it into 1. The decimal point goes after the integer digits.
class DigitStream {
public:
    DigitStream(Output& o, int integerDigits, bool point)
        : o_(o), integerDigits_(integerDigits), point_(point) {}

    void push(int digit)
    {
        if (digit == 9) {
            ++nines_;
            return;
        }
        release(held_, '9');
        held_ = digit;
        nines_ = 0;
    }
    bool lastIsOdd() const { return nines_ > 0 || (held_ & 1) != 0; }
    void finish(bool roundUp)
    {
        if (roundUp) {
            if (held_ < 0) {  // every digit was 9: one more integer digit
                ++integerDigits_;
                held_ = 0;
            }
            release(held_ + 1, '0');
        } else {
            release(held_, '9');
        }
        if (written_ == integerDigits_ && point_)
            o_.put('.');  // no fraction digits were written
    }

private:
    void release(int digit, char runDigit)
    {
        if (digit >= 0)
            write(char('0' + digit));
        for (int i = 0; i < nines_; ++i)
            write(runDigit);
    }
    void write(char c)
    {
        if (written_ == integerDigits_ && point_)
            o_.put('.');
        o_.put(c);
        ++written_;
    }

    Output& o_;
    int integerDigits_;
    bool point_;
    int held_ = -1;  // -1: the leading 0 nobody has printed
    int nines_ = 0;
    int written_ = 0;
};

// The digits of |value| in fixed point with `precision` fraction digits,
// correctly rounded (ties to even).
void putFixedDigits(Output& o, uint64_t bits, int precision, bool point)
{
    const int field = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t significand = field != 0 ? fraction | (uint64_t(1) << 52) : fraction;
    const int exponent = (field != 0 ? field : 1) - 1075;  // value = significand * 2^exponent

    // Integer part, in base 10^9 chunks, least significant first.
    uint32_t chunk[BigNumber::Capacity];
    int chunks = 0;
    BigNumber number;
    if (exponent > -53) {
        if (exponent >= 0)
            number.setShifted(significand, exponent, (exponent + 53 + 31) / 32);
        else
            number.setShifted(significand >> -exponent, 0, 2);
        while (number.used > 0)
            chunk[chunks++] = number.divide(Billion);
    }
    int integerDigits = 1;
    if (chunks > 0) {
        int top = 1;
        while (top < 10 && chunk[chunks - 1] >= powersOfTen[top])
            ++top;
        integerDigits = top + 9 * (chunks - 1);
    }

    DigitStream digits(o, integerDigits, point);
    if (chunks == 0)
        digits.push(0);
    for (int c = chunks - 1; c >= 0; --c) {
        int count = c == chunks - 1 ? integerDigits - 9 * (chunks - 1) : 9;
        for (int i = count - 1; i >= 0; --i)
            digits.push(int(chunk[c] / powersOfTen[i] % 10));
    }

    // Fraction: the bits below the binary point as a fraction of 2^(32 * words).
    bool roundUp = false;
    if (exponent < 0) {
        const int bitsBelow = -exponent;
        const int words = (bitsBelow + 31) / 32;
        const uint64_t low = bitsBelow >= 64 ? significand : significand & ((uint64_t(1) << bitsBelow) - 1);
        number.setShifted(low, 32 * words - bitsBelow, words);
        int left = precision;
        while (left > 0 && !number.isZero()) {
            const int step = left < 9 ? left : 9;
            const uint32_t group = number.multiply(powersOfTen[step]);
            for (int i = step - 1; i >= 0; --i)
                digits.push(int(group / powersOfTen[i] % 10));
            left -= step;
        }
        for (; left > 0; --left)
            digits.push(0);
        // What is left against one half: the top bit, then any bit below it.
        const uint32_t top = number.used > 0 ? number.word[number.used - 1] : 0;
        if (top & 0x80000000u) {
            bool aboveHalf = (top & 0x7FFFFFFFu) != 0;
            for (int i = 0; i < number.used - 1 && !aboveHalf; ++i)
                aboveHalf = number.word[i] != 0;
            roundUp = aboveHalf || digits.lastIsOdd();
        }
    } else {
        for (int left = precision; left > 0; --left)
            digits.push(0);
    }
    digits.finish(roundUp);
}

void putFixed(Output& o, const Conversion& conv, uint64_t bits)
{
    const bool negative = (bits >> 63) != 0;
    const uint64_t magnitude = bits & ~(uint64_t(1) << 63);
    const char* sign = negative ? "-" : "";
    if (magnitude >= (uint64_t(0x7FF) << 52)) {
        putField(o, conv, sign, magnitude == (uint64_t(0x7FF) << 52) ? "inf" : "nan", 3);
        return;
    }
    const int precision = conv.precision < 0 ? 6 : conv.precision;
    const bool point = precision > 0;
    // The digits go straight to the output; their count is known only after
    // rounding, so a field padded on the left counts them in a first pass.
    const int signLength = negative ? 1 : 0;
    if (!conv.left && conv.width > signLength) {
        Output counter{nullptr, 0, 0};
        putFixedDigits(counter, magnitude, precision, point);
        const int total = signLength + int(counter.length);
        o.repeat(' ', conv.width > total ? conv.width - total : 0);
    }
    if (negative)
        o.put('-');
    const size_t start = o.length;
    putFixedDigits(o, magnitude, precision, point);
    if (conv.left) {
        const int total = signLength + int(o.length - start);
        o.repeat(' ', conv.width > total ? conv.width - total : 0);
    }
}

// ---- the format string ------------------------------------------------------

// Reads a decimal number at *p (no sign); stays below 2^31 however long.
int readNumber(const char*& p)
{
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        if (n < 100000000)
            n = n * 10 + (*p - '0');
        ++p;
    }
    return n;
}

}  // namespace

int formatTo(char* out, size_t size, const char* format, va_list args)
{
    Output o{out, size, 0};
    va_list ap;
    va_copy(ap, args);
    const char* p = format;
    while (*p != 0) {
        if (*p != '%') {
            o.put(*p++);
            continue;
        }
        const char* start = p++;
        Conversion conv;
        if (*p == '-') {
            conv.left = true;
            ++p;
        }
        conv.width = readNumber(p);
        if (*p == '.') {
            ++p;
            conv.precision = readNumber(p);
        }
        const bool isLong = *p == 'l';
        if (isLong)
            ++p;
        const char conversion = *p;
        if (conversion != 0)
            ++p;
        switch (conversion) {
        case 'd': {
            const long v = isLong ? va_arg(ap, long) : va_arg(ap, int);
            putInteger(o, conv, v < 0 ? 0 - (unsigned long)v : (unsigned long)v, v < 0, 10);
            break;
        }
        case 'x':
            putInteger(o, conv, isLong ? va_arg(ap, unsigned long) : va_arg(ap, unsigned), false, 16);
            break;
        case 'f': {
            const double v = va_arg(ap, double);
            uint64_t bits;
            __builtin_memcpy(&bits, &v, sizeof bits);
            putFixed(o, conv, bits);
            break;
        }
        case '%':
            o.put('%');
            break;
        default:  // not a conversion we know: copy it as it stands
            for (const char* q = start; q < p; ++q)
                o.put(*q);
            break;
        }
    }
    va_end(ap);
    if (size > 0)
        out[o.length < size ? o.length : size - 1] = 0;
    return int(o.length);
}

int format(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = formatTo(out, size, format, args);
    va_end(args);
    return length;
}

}  // namespace dosrt
