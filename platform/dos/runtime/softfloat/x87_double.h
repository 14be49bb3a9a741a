// Double arithmetic on the coprocessor, set to 53-bit precision and round to
// nearest (dosrt::initX87), giving the IEEE result bit for bit. Plain x87
// instructions on memory operands: the same code runs in 16-bit DOS
// programs and, for testing, on an x86-64 host.
#pragma once

#include <cstdint>

#include "platform/dos/runtime/softfloat/soft_double.h"

namespace dosrt {

// Sums and differences: rounded once. Below the normal range they are exact,
// and above it the store gives infinity, as IEEE does.
inline uint64_t x87Add(uint64_t a, uint64_t b)
{
    uint64_t r;
    asm("fldl %1\n\tfaddl %2\n\tfstpl %0" : "=m"(r) : "m"(a), "m"(b));
    return r;
}

inline uint64_t x87Subtract(uint64_t a, uint64_t b)
{
    uint64_t r;
    asm("fldl %1\n\tfsubl %2\n\tfstpl %0" : "=m"(r) : "m"(a), "m"(b));
    return r;
}

// A product or quotient that lands at the bottom of the range (exponent
// field 0 or 1) may have been rounded twice: to 53 bits with the x87's wide
// exponent, then again to fewer bits when stored as a subnormal. Those few
// are computed again in software.
inline bool mayBeRoundedTwice(uint64_t r)
{
    return ((r >> 52) & 0x7FE) == 0;
}

inline uint64_t x87Multiply(uint64_t a, uint64_t b)
{
    uint64_t r;
    asm("fldl %1\n\tfmull %2\n\tfstpl %0" : "=m"(r) : "m"(a), "m"(b));
    return mayBeRoundedTwice(r) ? multiplyBits(a, b) : r;
}

inline uint64_t x87Divide(uint64_t a, uint64_t b)
{
    uint64_t r;
    asm("fldl %1\n\tfdivl %2\n\tfstpl %0" : "=m"(r) : "m"(a), "m"(b));
    return mayBeRoundedTwice(r) ? divideBits(a, b) : r;
}

}  // namespace dosrt
