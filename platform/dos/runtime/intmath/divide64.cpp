// 64-bit division by 32-bit steps and, for wide divisors, shift and subtract.
#include "platform/dos/runtime/intmath/divide64.h"

namespace dosrt {

uint64_t divideU64(uint64_t n, uint64_t d, uint64_t* remainder)
{
    if (d == 0) {
        *remainder = n;
        return ~uint64_t(0);
    }
    if ((d >> 32) == 0) {
        // Two long-division steps with a 32-bit divisor.
        const uint32_t d32 = uint32_t(d);
        uint32_t rest;
        const uint32_t high = divide64by32(0, uint32_t(n >> 32), d32, &rest);
        const uint32_t low = divide64by32(rest, uint32_t(n), d32, &rest);
        *remainder = rest;
        return (uint64_t(high) << 32) | low;
    }
    if (n < d) {
        *remainder = n;
        return 0;
    }
    // d >= 2^32: the quotient has at most 32 bits; align d under n's top bit.
    const int shift = leadingZeros64(d) - leadingZeros64(n);
    uint64_t divisor = d << shift;
    uint32_t quotient = 0;
    for (int i = 0; i <= shift; ++i) {
        quotient <<= 1;
        if (n >= divisor) {
            n -= divisor;
            quotient |= 1;
        }
        divisor >>= 1;
    }
    *remainder = n;
    return quotient;
}

int64_t divideS64(int64_t n, int64_t d, int64_t* remainder)
{
    const bool negativeN = n < 0;
    const bool negativeD = d < 0;
    const uint64_t magnitudeN = negativeN ? 0 - uint64_t(n) : uint64_t(n);
    const uint64_t magnitudeD = negativeD ? 0 - uint64_t(d) : uint64_t(d);
    if (d == 0) {
        *remainder = n;
        return negativeN ? 1 : -1;
    }
    uint64_t rest;
    uint64_t quotient = divideU64(magnitudeN, magnitudeD, &rest);
    if (negativeN != negativeD)
        quotient = 0 - quotient;
    *remainder = int64_t(negativeN ? 0 - rest : rest);
    return int64_t(quotient);
}

}  // namespace dosrt
