// The libgcc entry points for 64-bit integers that g++ -m16 calls.
#include "platform/dos/runtime/intmath/divide64.h"

extern "C" {

// Serves the 64-bit divisions, remainders and shifts that compiled code requests by these fixed
// names. Division goes to divideU64 or divideS64, which yield quotient and remainder together, and
// each wrapper passes on what its caller wants; the shifts work on 32-bit halves and share no
// state with them.
uint64_t __udivmoddi4(uint64_t n, uint64_t d, uint64_t* remainder)
{
    uint64_t rest;
    const uint64_t quotient = dosrt::divideU64(n, d, &rest);
    if (remainder)
        *remainder = rest;
    return quotient;
}

int64_t __divmoddi4(int64_t n, int64_t d, int64_t* remainder)
{
    int64_t rest;
    const int64_t quotient = dosrt::divideS64(n, d, &rest);
    // A null pointer means the caller wants no remainder; divideS64 writes one regardless, hence
    // the local.
    if (remainder)
        *remainder = rest;
    return quotient;
}

uint64_t __udivdi3(uint64_t n, uint64_t d)
{
    uint64_t rest;
    return dosrt::divideU64(n, d, &rest);
}

uint64_t __umoddi3(uint64_t n, uint64_t d)
{
    uint64_t rest;
    dosrt::divideU64(n, d, &rest);
    return rest;
}

int64_t __divdi3(int64_t n, int64_t d)
{
    int64_t rest;
    return dosrt::divideS64(n, d, &rest);
}

// The remainder takes the sign of n: -7 and 3 give -1.
int64_t __moddi3(int64_t n, int64_t d)
{
    int64_t rest;
    dosrt::divideS64(n, d, &rest);
    return rest;
}

// Shifts by a variable count (0..63); g++ usually inlines them.
uint64_t __ashldi3(uint64_t v, int count)
{
    if (count >= 32)
        return uint64_t(uint32_t(v) << (count - 32)) << 32;
    // A count of 0 would shift the other half by 32, which C++ leaves undefined.
    if (count == 0)
        return v;
    const uint32_t low = uint32_t(v), high = uint32_t(v >> 32);
    return (uint64_t((high << count) | (low >> (32 - count))) << 32) | (low << count);
}

uint64_t __lshrdi3(uint64_t v, int count)
{
    if (count >= 32)
        return uint32_t(v >> 32) >> (count - 32);
    if (count == 0)
        return v;
    const uint32_t low = uint32_t(v), high = uint32_t(v >> 32);
    return (uint64_t(high >> count) << 32) | ((low >> count) | (high << (32 - count)));
}

int64_t __ashrdi3(int64_t v, int count)
{
    // Signed, so right shifts bring in copies of the sign bit.
    const int32_t high = int32_t(uint64_t(v) >> 32);
    const uint32_t low = uint32_t(v);
    if (count >= 32)
        return int64_t(high >> (count - 32));  // sign-extends
    if (count == 0)
        return v;
    // With v = -2^32 and count 4, low is 0 and high is -1, so newLow is F0000000h and the result
    // -2^28.
    const uint32_t newLow = (low >> count) | (uint32_t(high) << (32 - count));
    return int64_t((uint64_t(uint32_t(high >> count)) << 32) | newLow);
}

}  // extern "C"
