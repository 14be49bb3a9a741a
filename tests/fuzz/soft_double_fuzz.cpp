// The DOS runtime's double arithmetic, in software and on the x87 as the DOS
// start-up sets it, against the host's SSE2 hardware bit for bit on any
// operand pair: the four operations, comparison and the integer
// conversions both ways.
//
// Input: OPERATION (an index into the list below), then two operands of
// eight bytes each (integer operands take their low bits).
#include <cstdint>

#include "platform/dos/runtime/softfloat/soft_double.h"
#include "platform/dos/runtime/softfloat/x87_double.h"
#include "tests/dos_runtime/sse_double.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The x87 at 53-bit precision, round to nearest, all exceptions masked
// (control word 027Fh), for one operation; the host's setting afterwards.
class X87AsDosSetsIt {
public:
    X87AsDosSetsIt() {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const uint16_t control = 0x027F;
        asm volatile("fldcw %0" : : "m"(control));
    }
    ~X87AsDosSetsIt() { asm volatile("fldcw %0" : : "m"(saved_)); }

private:
    uint16_t saved_ = 0;
};

int hardwareCompare(uint64_t x, uint64_t y) {
    const double a = sse::d(x), c = sse::d(y);
    if (a < c) return -1;
    if (a == c) return 0;
    if (a > c) return 1;
    return 2;
}

using Binary = uint64_t (*)(uint64_t, uint64_t);

struct Arithmetic {
    Binary soft, x87, hard;
};

const Arithmetic arithmetic[] = {
    {dosrt::addBits, dosrt::x87Add, sse::add},
    {dosrt::subtractBits, dosrt::x87Subtract, sse::subtract},
    {dosrt::multiplyBits, dosrt::x87Multiply, sse::multiply},
    {dosrt::divideBits, dosrt::x87Divide, sse::divide},
};
constexpr int arithmeticCount = sizeof arithmetic / sizeof arithmetic[0];

bool isNaN(uint64_t v) { return (v & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

void checkArithmetic(const Arithmetic& op, uint64_t a, uint64_t b) {
    const uint64_t hard = op.hard(a, b);
    fuzz::check(op.soft(a, b) == hard, "software arithmetic differs from the hardware");
    // Of two NaNs the x87 gives back the one with the larger significand,
    // SSE2 the first: both are NaN to the calculator, which shows neither.
    if (isNaN(a) && isNaN(b)) return;
    X87AsDosSetsIt x87;
    fuzz::check(op.x87(a, b) == hard, "x87 arithmetic differs from SSE2");
}

void checkConversions(uint64_t a) {
    const double v = sse::d(a);
    fuzz::check(dosrt::toInt64(a) == sse::toInt64(a), "double to int64 differs");
    fuzz::check(dosrt::toInt32(a) == sse::toInt32(a), "double to int32 differs");
    fuzz::check(dosrt::toUint32(a) == uint32_t(sse::toInt64(a)), "double to uint32 differs");
    if (v > -1.0 && v < 18446744073709551616.0)
        fuzz::check(dosrt::toUint64(a) == uint64_t(v), "double to uint64 differs");
    const int64_t i = int64_t(a);
    fuzz::check(dosrt::fromInt64(i) == sse::b(double(i)), "int64 to double differs");
    fuzz::check(dosrt::fromUint64(a) == sse::b(double(a)), "uint64 to double differs");
    fuzz::check(dosrt::fromInt32(int32_t(a)) == sse::b(double(int32_t(a))), "int32 to double differs");
    fuzz::check(dosrt::fromUint32(uint32_t(a)) == sse::b(double(uint32_t(a))), "uint32 to double differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    const int which = in.next() % (arithmeticCount + 2);
    uint64_t a = 0, b = 0;
    for (int i = 0; i < 8; ++i) a |= uint64_t(in.next()) << (8 * i);
    for (int i = 0; i < 8; ++i) b |= uint64_t(in.next()) << (8 * i);
    if (which < arithmeticCount) {
        checkArithmetic(arithmetic[which], a, b);
        checkArithmetic(arithmetic[which], b, a);
    } else if (which == arithmeticCount) {
        fuzz::check(dosrt::compareBits(a, b) == hardwareCompare(a, b), "comparison differs from the hardware");
    } else {
        checkConversions(a);
        checkConversions(b);
    }
    return 0;
}
