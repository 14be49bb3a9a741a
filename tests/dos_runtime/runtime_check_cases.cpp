// The runtime check's cases: doubles printed in every format the calculator
// uses, double arithmetic, comparisons and conversions, 64-bit division.
// NaN operands are left out: which NaN comes back depends on operand order,
// which compilers may swap (the host unit tests cover NaNs bit for bit).
#include "tests/dos_runtime/runtime_check_cases.h"

#include <cstdint>
#include <cstdio>

#include "tests/dos_runtime/double_samples.h"

namespace numlet_test {

namespace {

// Prints seeded cases as lines of text through the sink, section by section, each opened by a '#'
// line. Each section seeds its own generator, so extra draws in one do not shift the cases of
// another. Within a section the order of draws must stay the same in both builds, or their texts
// no longer line up. Results of arithmetic and conversions go out as bit patterns or integers
// through Line, so they do not depend on the snprintf that the printing sections exercise.
bool isNaN(double v) { return (bitsOfDouble(v) & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

// One line into the sink through a fixed buffer, in a format the
// calculator prints with (the DOS snprintf has only those).
template <typename... Args>
void line(LineSink sink, const char* format, Args... args)
{
    char text[480];
    int length = snprintf(text, sizeof text, format, args...);
    // snprintf returns the length the full text needs, so a truncated line is cut back to the 479
    // characters stored.
    if (length >= int(sizeof text))
        length = int(sizeof text) - 1;
    sink(text, length);
}

// A line of bit patterns and integers, built without snprintf.
class Line {
public:
    Line& text(const char* s)
    {
        while (*s != 0)
            put(*s++);
        return *this;
    }
    // Lower-case hexadecimal, zero-padded to `width` digits.
    Line& hex(uint64_t v, int width = 1)
    {
        // Counts the significant digits, at least one so that 0 prints as "0". Stopping at 16
        // avoids a shift by 64, which is undefined. For v = 0x1f and width 4, digits is 2 and the
        // output 001f.
        int digits = 1;
        while (digits < 16 && (v >> (4 * digits)) != 0)
            ++digits;
        for (int i = (digits > width ? digits : width) - 1; i >= 0; --i)
            put("0123456789abcdef"[i < 16 ? (v >> (4 * i)) & 15 : 0]);
        return *this;
    }
    Line& decimal(int64_t v)
    {
        char digits[20];
        int count = 0;
        // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude 2^63 does not
        // fit int64_t. Its 19 digits fit the array.
        uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0)
            put('-');
        while (count > 0)
            put(digits[--count]);
        return *this;
    }
    Line& space()
    {
        put(' ');
        return *this;
    }
    // The length is not reset, so a Line serves for one line of output.
    void send(LineSink sink)
    {
        put('\n');
        sink(text_, length_);
    }

private:
    void put(char c)
    {
        // Characters past the end of the buffer are dropped, the newline included.
        if (length_ < int(sizeof text_))
            text_[length_++] = c;
    }
    char text_[480];
    int length_ = 0;
};

// Operand pairs: any finite bits, close exponents (cancellation), short
// significands (exact results, ties), and the edges of the range.
void operandPair(Random& random, double* a, double* b)
{
    // Draws afresh until neither operand is NaN; infinities may remain. The test looks at bits, so
    // both builds reject the same draws.
    do {
        uint64_t x = random.next(), y = random.next();
        switch (random.below(4)) {
        case 0:
            break;
        case 1:
            // y keeps its sign and fraction but takes x's exponent, so a sum or difference can
            // cancel leading bits.
            y = (y & 0x800FFFFFFFFFFFFFull) | (x & 0x7FF0000000000000ull);
            break;
        case 2: {
            // Clears the low 0 to 51 fraction bits. y is then x with its sign and low four
            // exponent bits flipped at random, so the fractions match.
            const uint64_t mask = ~((uint64_t(1) << random.below(52)) - 1);
            x &= mask;
            y = (x ^ (y & 0x80F0000000000000ull)) & mask;
            break;
        }
        default:
            // Leaves x an exponent field of 0 or 1, or of 2046 or 2047: subnormal and smallest
            // normal values, or the top of the range. Clearing bit 62 keeps y below 2 in
            // magnitude.
            x = (x & 0x801FFFFFFFFFFFFFull) | ((random.next() & 1) ? 0x7FE0000000000000ull : 0);
            y &= 0xBFFFFFFFFFFFFFFFull;
            break;
        }
        *a = doubleFromBits(x);
        *b = doubleFromBits(y);
    } while (isNaN(*a) || isNaN(*b));
}

void printDoubles(LineSink sink, int count)
{
    for (const char* format : kCalculatorFormats) {
        // The format goes out as plain text here; through snprintf it would be converted.
        Line().text("# ").text(format).send(sink);
        DoubleSamples samples(0xD05F0001, format);
        for (int i = 0; i < count; ++i) {
            char text[400];
            snprintf(text, sizeof text, format, samples.next());
            // The bar makes trailing padding visible.
            Line().text(text).text("|").send(sink);
        }
    }
}

void printIntegers(LineSink sink, int count)
{
    line(sink, "# %%4d %%-17lx %%ld\n");
    Random random(0xD05F0002);
    for (int i = 0; i < count; ++i) {
        // C++17 evaluates the left side of >> first, so the value is drawn before its shift.
        const int32_t v = int32_t(random.next() >> random.below(64));
        // Going through uint32_t makes -1 print as ffffffff even where long has 64 bits.
        line(sink, "%4d|%-17lx|%ld\n", int(v), long(uint32_t(v)), long(v));
    }
}

void arithmetic(LineSink sink, int count)
{
    line(sink, "# + - * / < <= == and conversions\n");
    Random random(0xD05F0003);
    for (int i = 0; i < count; ++i) {
        double a, b;
        operandPair(random, &a, &b);
        // volatile: each operation done at run time, by the runtime.
        volatile double x = a, y = b;
        const double sum = x + y, difference = x - y, product = x * y, quotient = x / y;
        Line l;
        const double values[] = {a, b, sum, difference, product, quotient};
        for (const double v : values)
            l.hex(bitsOfDouble(v), 16).space();
        const bool relations[] = {x < y, x <= y, x == y, x > y, x >= y, x != y};
        for (const bool r : relations)
            l.decimal(r);
        l.send(sink);
    }
}

void conversions(LineSink sink, int count, bool coprocessorBuild)
{
    line(sink, "# integer conversions\n");
    Random random(0xD05F0004);
    for (int i = 0; i < count; ++i) {
        // Exponents where truncation and rounding to 53 bits matter.
        const uint64_t exponent = 1010 + random.below(56);
        // Exponent fields 1010 to 1065 put the magnitude between 2^-13 and 2^43: int64_t holds
        // every such value, the 32-bit types do not.
        volatile double v = doubleFromBits((random.next() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
        const int64_t wide = int64_t(random.next()) >> random.below(64);
        volatile int64_t w = wide;
        volatile int32_t n = int32_t(wide);
        volatile uint32_t u = uint32_t(wide);
        volatile uint64_t uw = coprocessorBuild ? uint64_t(wide) >> 1 : uint64_t(wide);
        const double magnitude = v < 0 ? -v : v;
        const long long toInt64 = (long long)(int64_t)v;
        // Converting an out-of-range double is undefined and could differ between the builds, so 0
        // is printed instead.
        const int toInt32 = magnitude < 2147483648.0 ? int(int32_t(v)) : 0;
        // Truncation comes first, so -0.5 is in range and gives 0.
        const unsigned toUint32 = (v > -1.0 && v < 4294967296.0) ? unsigned(uint32_t(v)) : 0u;
        Line()
            .hex(bitsOfDouble(v), 16).space()
            .hex(uint64_t(toInt64)).space()
            .hex(unsigned(toInt32)).space()
            .hex(toUint32).space()
            .hex(bitsOfDouble(double(w)), 16).space()
            .hex(bitsOfDouble(double(n)), 16).space()
            .hex(bitsOfDouble(double(u)), 16).space()
            .hex(bitsOfDouble(double(uw)), 16)
            .send(sink);
    }
}

void division64(LineSink sink, int count)
{
    line(sink, "# 64-bit / and %%\n");
    Random random(0xD05F0005);
    for (int i = 0; i < count; ++i) {
        volatile uint64_t n = random.next() >> random.below(64);
        volatile uint64_t d = random.next() >> random.below(64);
        if (d == 0)
            d = 7;
        // The low two bits of i flip the two signs in every combination over four consecutive
        // cases.
        volatile int64_t sn = int64_t(n) * ((i & 1) ? -1 : 1);
        volatile int64_t sd = int64_t(d) * ((i & 2) ? -1 : 1);
        // INT64_MIN / -1 would overflow, so -1 is replaced as divisor.
        if (sd == -1)
            sd = 3;
        Line()
            .hex(n).space()
            .hex(d).space()
            .hex(n / d).space()
            .hex(n % d).space()
            .decimal(sn / sd).space()
            .decimal(sn % sd)
            .send(sink);
    }
}

}  // namespace

void runRuntimeCheck(LineSink sink, int perFormat, bool coprocessorBuild)
{
    printDoubles(sink, perFormat);
    printIntegers(sink, perFormat);
    arithmetic(sink, perFormat);
    conversions(sink, perFormat, coprocessorBuild);
    division64(sink, perFormat);
    // A closing line, so that output cut short after the last case is noticed too.
    line(sink, "# end\n");
}

}  // namespace numlet_test
