// IEEE 754 double arithmetic on bit patterns, in integer operations only:
// what the DOS build computes with when it has no coprocessor. Results are
// rounded to nearest, ties to even, as the hardware rounds by default; no
// operation traps. NaN results follow the x86 SSE rules: a NaN operand comes
// back quieted (the first operand's if both are NaN); an invalid operation
// (inf - inf, 0 * inf, 0 / 0, inf / inf) gives the default NaN FFF8...0.
#pragma once

#include <cstdint>

namespace dosrt {

uint64_t addBits(uint64_t a, uint64_t b);
uint64_t subtractBits(uint64_t a, uint64_t b);
uint64_t multiplyBits(uint64_t a, uint64_t b);
uint64_t divideBits(uint64_t a, uint64_t b);

// -1 when a < b, 0 when equal (+0 equals -0), 1 when a > b, 2 when unordered
// (either is NaN).
int compareBits(uint64_t a, uint64_t b);

// Integers to double, rounded to nearest even where the value needs more
// than 53 bits.
uint64_t fromInt32(int32_t v);
uint64_t fromUint32(uint32_t v);
uint64_t fromInt64(int64_t v);
uint64_t fromUint64(uint64_t v);

// Double to integer, truncating toward zero. A NaN, or a value whose
// truncation does not fit, gives the x86 "integer indefinite": the lowest
// value of the type (8000...0).
int32_t toInt32(uint64_t a);
int64_t toInt64(uint64_t a);
// The low 32 bits of toInt64 (what x86-64 code does for double to unsigned).
uint32_t toUint32(uint64_t a);
// [0, 2^63): as toInt64; [2^63, 2^64): exact; anything else 8000...0.
uint64_t toUint64(uint64_t a);

}  // namespace dosrt
