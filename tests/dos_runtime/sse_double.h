// The host's SSE2 double arithmetic on bit patterns: the hardware results the
// DOS runtime's double entry points are checked against.
#pragma once

#include <cstdint>
#include <cstring>

namespace sse {

inline double d(uint64_t bits) { double v; std::memcpy(&v, &bits, 8); return v; }
inline uint64_t b(double v) { uint64_t bits; std::memcpy(&bits, &v, 8); return bits; }

// The operand order is pinned (x is SSE's first source, which decides which
// NaN comes back when both are NaN).
inline uint64_t add(uint64_t x, uint64_t y) { double a = d(x), c = d(y); asm("addsd %1, %0" : "+x"(a) : "x"(c)); return b(a); }
inline uint64_t subtract(uint64_t x, uint64_t y) { double a = d(x), c = d(y); asm("subsd %1, %0" : "+x"(a) : "x"(c)); return b(a); }
inline uint64_t multiply(uint64_t x, uint64_t y) { double a = d(x), c = d(y); asm("mulsd %1, %0" : "+x"(a) : "x"(c)); return b(a); }
inline uint64_t divide(uint64_t x, uint64_t y) { double a = d(x), c = d(y); asm("divsd %1, %0" : "+x"(a) : "x"(c)); return b(a); }

// cvttsd2si: truncation, or 8000...0 for NaN and out of range.
inline int64_t toInt64(uint64_t x) { int64_t r; double a = d(x); asm("cvttsd2siq %1, %0" : "=r"(r) : "x"(a)); return r; }
inline int32_t toInt32(uint64_t x) { int32_t r; double a = d(x); asm("cvttsd2si %1, %0" : "=r"(r) : "x"(a)); return r; }

}  // namespace sse
