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

bool isNaN(double v) { return (bitsOfDouble(v) & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

// One line into the sink through a fixed buffer.
template <typename... Args>
void line(LineSink sink, const char* format, Args... args)
{
    char text[480];
    int length = snprintf(text, sizeof text, format, args...);
    if (length >= int(sizeof text))
        length = int(sizeof text) - 1;
    sink(text, length);
}

// Operand pairs: any finite bits, close exponents (cancellation), short
// significands (exact results, ties), and the edges of the range.
void operandPair(Random& random, double* a, double* b)
{
    do {
        uint64_t x = random.next(), y = random.next();
        switch (random.below(4)) {
        case 0:
            break;
        case 1:
            y = (y & 0x800FFFFFFFFFFFFFull) | (x & 0x7FF0000000000000ull);
            break;
        case 2: {
            const uint64_t mask = ~((uint64_t(1) << random.below(52)) - 1);
            x &= mask;
            y = (x ^ (y & 0x80F0000000000000ull)) & mask;
            break;
        }
        default:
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
        line(sink, "# %s\n", format);
        DoubleSamples samples(0xD05F0001, format);
        for (int i = 0; i < count; ++i) {
            char text[400];
            snprintf(text, sizeof text, format, samples.next());
            line(sink, "%s|\n", text);
        }
    }
}

void printIntegers(LineSink sink, int count)
{
    line(sink, "# %%4d %%-17lx %%ld\n");
    Random random(0xD05F0002);
    for (int i = 0; i < count; ++i) {
        const int32_t v = int32_t(random.next() >> random.below(64));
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
        line(sink, "%016llx %016llx %016llx %016llx %016llx %016llx %d%d%d%d%d%d\n",
             (unsigned long long)bitsOfDouble(a), (unsigned long long)bitsOfDouble(b),
             (unsigned long long)bitsOfDouble(sum), (unsigned long long)bitsOfDouble(difference),
             (unsigned long long)bitsOfDouble(product), (unsigned long long)bitsOfDouble(quotient),
             x < y, x <= y, x == y, x > y, x >= y, x != y);
    }
}

void conversions(LineSink sink, int count, bool coprocessorBuild)
{
    line(sink, "# integer conversions\n");
    Random random(0xD05F0004);
    for (int i = 0; i < count; ++i) {
        // Exponents where truncation and rounding to 53 bits matter.
        const uint64_t exponent = 1010 + random.below(56);
        volatile double v = doubleFromBits((random.next() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
        const int64_t wide = int64_t(random.next()) >> random.below(64);
        volatile int64_t w = wide;
        volatile int32_t n = int32_t(wide);
        volatile uint32_t u = uint32_t(wide);
        volatile uint64_t uw = coprocessorBuild ? uint64_t(wide) >> 1 : uint64_t(wide);
        const double magnitude = v < 0 ? -v : v;
        const long long toInt64 = (long long)(int64_t)v;
        const int toInt32 = magnitude < 2147483648.0 ? int(int32_t(v)) : 0;
        const unsigned toUint32 = (v > -1.0 && v < 4294967296.0) ? unsigned(uint32_t(v)) : 0u;
        line(sink, "%016llx %llx %x %x %016llx %016llx %016llx %016llx\n", (unsigned long long)bitsOfDouble(v),
             (unsigned long long)toInt64, unsigned(toInt32), toUint32, (unsigned long long)bitsOfDouble(double(w)),
             (unsigned long long)bitsOfDouble(double(n)), (unsigned long long)bitsOfDouble(double(u)),
             (unsigned long long)bitsOfDouble(double(uw)));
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
        volatile int64_t sn = int64_t(n) * ((i & 1) ? -1 : 1);
        volatile int64_t sd = int64_t(d) * ((i & 2) ? -1 : 1);
        if (sd == -1)
            sd = 3;
        line(sink, "%llx %llx %llx %llx %lld %lld\n", (unsigned long long)n, (unsigned long long)d,
             (unsigned long long)(n / d), (unsigned long long)(n % d), (long long)(sn / sd), (long long)(sn % sd));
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
    line(sink, "# end\n");
}

}  // namespace numlet_test
