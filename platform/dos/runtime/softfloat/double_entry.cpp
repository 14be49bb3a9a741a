// The entry points g++ -msoft-float calls for double arithmetic. Each one
// runs on the coprocessor when start-up chose it, else in software.
#include "platform/dos/runtime/softfloat/soft_double.h"
#include "platform/dos/runtime/softfloat/x87_double.h"
#include "platform/dos/runtime/startup/float_kind.h"

namespace {

uint64_t bitsOf(double d)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &d, sizeof bits);
    return bits;
}

double doubleOf(uint64_t bits)
{
    double d;
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

extern "C" {

double __adddf3(double a, double b)
{
    const uint64_t x = bitsOf(a), y = bitsOf(b);
    return doubleOf(dosrtUseX87 ? dosrt::x87Add(x, y) : dosrt::addBits(x, y));
}

double __subdf3(double a, double b)
{
    const uint64_t x = bitsOf(a), y = bitsOf(b);
    return doubleOf(dosrtUseX87 ? dosrt::x87Subtract(x, y) : dosrt::subtractBits(x, y));
}

double __muldf3(double a, double b)
{
    const uint64_t x = bitsOf(a), y = bitsOf(b);
    return doubleOf(dosrtUseX87 ? dosrt::x87Multiply(x, y) : dosrt::multiplyBits(x, y));
}

double __divdf3(double a, double b)
{
    const uint64_t x = bitsOf(a), y = bitsOf(b);
    return doubleOf(dosrtUseX87 ? dosrt::x87Divide(x, y) : dosrt::divideBits(x, y));
}

double __negdf2(double a)
{
    return doubleOf(bitsOf(a) ^ (uint64_t(1) << 63));
}

// Comparisons: exact in software, the same on either kind of machine.
// Each returns a value whose relation to 0 is the relation asked about;
// an unordered pair makes every relation but != false.
int __eqdf2(double a, double b) { return dosrt::compareBits(bitsOf(a), bitsOf(b)) != 0; }
int __nedf2(double a, double b) { return dosrt::compareBits(bitsOf(a), bitsOf(b)) != 0; }
int __ltdf2(double a, double b) { return dosrt::compareBits(bitsOf(a), bitsOf(b)); }  // 2 when unordered
int __ledf2(double a, double b) { return dosrt::compareBits(bitsOf(a), bitsOf(b)); }

int __gtdf2(double a, double b)
{
    const int c = dosrt::compareBits(bitsOf(a), bitsOf(b));
    return c == 2 ? -1 : c;
}

int __gedf2(double a, double b)
{
    const int c = dosrt::compareBits(bitsOf(a), bitsOf(b));
    return c == 2 ? -1 : c;
}

int __unorddf2(double a, double b) { return dosrt::compareBits(bitsOf(a), bitsOf(b)) == 2; }

// Conversions: exact integer work, the same on either kind of machine.
double __floatsidf(int32_t v) { return doubleOf(dosrt::fromInt32(v)); }
double __floatunsidf(uint32_t v) { return doubleOf(dosrt::fromUint32(v)); }
double __floatdidf(int64_t v) { return doubleOf(dosrt::fromInt64(v)); }
double __floatundidf(uint64_t v) { return doubleOf(dosrt::fromUint64(v)); }
int32_t __fixdfsi(double a) { return dosrt::toInt32(bitsOf(a)); }
uint32_t __fixunsdfsi(double a) { return dosrt::toUint32(bitsOf(a)); }
int64_t __fixdfdi(double a) { return dosrt::toInt64(bitsOf(a)); }
uint64_t __fixunsdfdi(double a) { return dosrt::toUint64(bitsOf(a)); }

}  // extern "C"
