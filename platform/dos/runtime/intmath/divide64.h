// 64-bit integer division without a 64-bit divide instruction: what the
// libgcc helpers (__udivdi3 and the rest) and the printing code build on.
#pragma once

#include <cstdint>

namespace dosrt {

// Quotient of n / d; *remainder = n % d. A zero divisor does not trap: the
// quotient is all ones and the remainder is n.
uint64_t divideU64(uint64_t n, uint64_t d, uint64_t* remainder);

// Signed division truncating toward zero, remainder with the sign of n.
// INT64_MIN / -1 wraps to INT64_MIN with remainder 0; a zero divisor gives
// quotient -1 (n >= 0) or 1 (n < 0) and remainder n.
int64_t divideS64(int64_t n, int64_t d, int64_t* remainder);

// The number of zero bits above v's highest one; v must not be 0.
inline int leadingZeros64(uint64_t v)
{
    const uint32_t high = uint32_t(v >> 32);
    return high != 0 ? __builtin_clz(high) : 32 + __builtin_clz(uint32_t(v));
}

// (high * 2^32 + low) / d for high < d, so that the quotient fits 32 bits;
// *remainder gets the rest. One divide instruction on the 386.
inline uint32_t divide64by32(uint32_t high, uint32_t low, uint32_t d, uint32_t* remainder)
{
#if defined(__DOS16__)
    uint32_t quotient, rest;
    asm("divl %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(d));
    *remainder = rest;
    return quotient;
#else
    const uint64_t n = (uint64_t(high) << 32) | low;
    *remainder = uint32_t(n % d);
    return uint32_t(n / d);
#endif
}

}  // namespace dosrt
