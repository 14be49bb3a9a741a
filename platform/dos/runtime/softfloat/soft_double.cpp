// Software double arithmetic: unpack, compute on integer significands with
// guard bits, then one rounding step shared by every operation.
#include "platform/dos/runtime/softfloat/soft_double.h"

#include "platform/dos/runtime/intmath/divide64.h"

namespace dosrt {

namespace {

constexpr uint64_t SignBit = uint64_t(1) << 63;
constexpr uint64_t ExponentMask = uint64_t(0x7FF) << 52;
constexpr uint64_t FractionMask = (uint64_t(1) << 52) - 1;
constexpr uint64_t HiddenBit = uint64_t(1) << 52;
constexpr uint64_t QuietBit = uint64_t(1) << 51;
constexpr uint64_t DefaultNaN = 0xFFF8000000000000ull;
constexpr uint64_t Infinity = ExponentMask;

bool isNaN(uint64_t a) { return (a & ~SignBit) > ExponentMask; }
bool isInfinity(uint64_t a) { return (a & ~SignBit) == ExponentMask; }
bool isZero(uint64_t a) { return (a & ~SignBit) == 0; }
int exponentField(uint64_t a) { return int((a >> 52) & 0x7FF); }

// v >> count, with every bit shifted out ORed into bit 0 (the sticky bit),
// so that rounding still sees that something was lost.
uint64_t shiftRightJam(uint64_t v, int count)
{
    if (count <= 0)
        return v;
    if (count >= 63)
        return v != 0 ? 1 : 0;
    const uint64_t lost = v & ((uint64_t(1) << count) - 1);
    return (v >> count) | (lost != 0 ? 1 : 0);
}

// The NaN result when a or b is a NaN.
uint64_t propagateNaN(uint64_t a, uint64_t b)
{
    return (isNaN(a) ? a : b) | QuietBit;
}

// A finite nonzero operand as significand and exponent, normalised:
// value = significand * 2^(exponent - 1075), significand in [2^52, 2^53).
struct Unpacked {
    int exponent;
    uint64_t significand;
};

Unpacked unpack(uint64_t a)
{
    const int field = exponentField(a);
    const uint64_t fraction = a & FractionMask;
    if (field != 0)
        return {field, fraction | HiddenBit};
    const int shift = leadingZeros64(fraction) - 11;  // subnormal
    return {1 - shift, fraction << shift};
}

// Rounds sign, exponent, significand to a double. value =
// significand * 2^(exponent - 1084), significand in [2^62, 2^63) with its 10
// low bits below the double's last place (the lowest one sticky). The
// exponent may be out of range either way: below gives a subnormal or zero,
// above infinity.
uint64_t roundPack(bool negative, int exponent, uint64_t significand)
{
    const uint64_t sign = negative ? SignBit : 0;
    if (exponent < 0) {
        significand = shiftRightJam(significand, -exponent);
        exponent = 0;
    } else if (exponent >= 0x7FD) {
        if (exponent > 0x7FD || significand + 0x200 >= SignBit)
            return sign | Infinity;
    }
    const uint32_t roundBits = uint32_t(significand) & 0x3FF;
    significand = (significand + 0x200) >> 10;
    if (roundBits == 0x200)
        significand &= ~uint64_t(1);  // a tie goes to the even neighbour
    if (significand == 0)
        exponent = 0;
    // The leading bit (bit 52) lands in the exponent field: + 1 for a normal.
    return sign + (uint64_t(exponent) << 52) + significand;
}

// a + b for finite nonzero a and b, with b's sign given apart.
uint64_t addFinite(uint64_t a, uint64_t b, bool negativeB)
{
    const bool negativeA = (a & SignBit) != 0;
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    bool negative = negativeA;
    // x is the larger magnitude.
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
        const Unpacked t = x;
        x = y;
        y = t;
        negative = negativeB;
    }
    uint64_t big = x.significand << 10;  // bit 62
    const uint64_t small = shiftRightJam(y.significand << 10, x.exponent - y.exponent);
    int exponent = x.exponent - 1;
    if (negativeA == negativeB) {
        big += small;
        if (big >= SignBit) {
            big = shiftRightJam(big, 1);
            ++exponent;
        }
    } else {
        big -= small;
        if (big == 0)
            return 0;  // exact cancellation: +0 when rounding to nearest
        const int shift = leadingZeros64(big) - 1;
        big <<= shift;
        exponent -= shift;
    }
    return roundPack(negative, exponent, big);
}

uint64_t addSigned(uint64_t a, uint64_t b, bool negateB)
{
    if (isNaN(a) || isNaN(b))
        return propagateNaN(a, b);
    if (negateB)
        b ^= SignBit;
    const bool negativeB = (b & SignBit) != 0;
    if (isInfinity(a)) {
        if (isInfinity(b) && (a ^ b) == SignBit)
            return DefaultNaN;  // inf - inf
        return a;
    }
    if (isInfinity(b))
        return b;
    if (isZero(a)) {
        if (isZero(b))
            return a & b;  // -0 only when both are -0
        return b;
    }
    if (isZero(b))
        return a;
    return addFinite(a, b, negativeB);
}

// High 64 bits of a 64 x 64-bit product, the low 64 bits jammed into bit 0.
uint64_t multiplyHighJam(uint64_t a, uint64_t b)
{
    const uint64_t a0 = uint32_t(a), a1 = a >> 32;
    const uint64_t b0 = uint32_t(b), b1 = b >> 32;
    const uint64_t p00 = a0 * b0;
    const uint64_t p01 = a0 * b1;
    const uint64_t p10 = a1 * b0;
    const uint64_t p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);  // < 3 * 2^32
    const uint64_t low = (middle << 32) | uint32_t(p00);
    const uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return high | (low != 0 ? 1 : 0);
}

uint64_t integerIndefinite64() { return SignBit; }

// |a| truncated, for finite a with |a| < 2^64; *fits = false beyond.
uint64_t truncatedMagnitude(uint64_t a, bool* fits)
{
    *fits = true;
    const int field = exponentField(a);
    if (field < 1023)
        return 0;  // |a| < 1
    if (field >= 1023 + 64) {
        *fits = false;
        return 0;
    }
    const uint64_t significand = (a & FractionMask) | HiddenBit;
    const int shift = field - 1075;
    return shift >= 0 ? significand << shift : significand >> -shift;
}

uint64_t fromMagnitude(bool negative, uint64_t magnitude)
{
    if (magnitude == 0)
        return 0;
    const int shift = leadingZeros64(magnitude) - 1;  // leading bit to bit 62
    const uint64_t significand = shift >= 0 ? magnitude << shift : shiftRightJam(magnitude, 1);
    return roundPack(negative, 1084 - shift, significand);
}

}  // namespace

uint64_t addBits(uint64_t a, uint64_t b) { return addSigned(a, b, false); }
uint64_t subtractBits(uint64_t a, uint64_t b) { return addSigned(a, b, true); }

uint64_t multiplyBits(uint64_t a, uint64_t b)
{
    if (isNaN(a) || isNaN(b))
        return propagateNaN(a, b);
    const bool negative = ((a ^ b) & SignBit) != 0;
    const uint64_t sign = negative ? SignBit : 0;
    if (isInfinity(a) || isInfinity(b)) {
        if (isZero(a) || isZero(b))
            return DefaultNaN;  // 0 * inf
        return sign | Infinity;
    }
    if (isZero(a) || isZero(b))
        return sign;
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // (x << 10) * (y << 11) lies in [2^125, 2^127): its high half in [2^61, 2^63).
    uint64_t product = multiplyHighJam(x.significand << 10, y.significand << 11);
    int exponent = x.exponent + y.exponent - 1023;
    if (product < (uint64_t(1) << 62)) {
        product <<= 1;
        --exponent;
    }
    return roundPack(negative, exponent, product);
}

uint64_t divideBits(uint64_t a, uint64_t b)
{
    if (isNaN(a) || isNaN(b))
        return propagateNaN(a, b);
    const bool negative = ((a ^ b) & SignBit) != 0;
    const uint64_t sign = negative ? SignBit : 0;
    if (isInfinity(a)) {
        if (isInfinity(b))
            return DefaultNaN;  // inf / inf
        return sign | Infinity;
    }
    if (isInfinity(b))
        return sign;
    if (isZero(b)) {
        if (isZero(a))
            return DefaultNaN;  // 0 / 0
        return sign | Infinity;
    }
    if (isZero(a))
        return sign;
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    uint64_t remainder = x.significand;
    int exponent = x.exponent - y.exponent + 1022;
    if (remainder < y.significand) {
        remainder <<= 1;
        --exponent;
    }
    // The quotient in [1, 2), bit by bit from 2^62 down; the remainder stays
    // below 2^54. (Bit by bit is the smallest code; digit-wise long division
    // is twice as fast but 600 bytes larger in 16-bit code.)
    uint64_t quotient = 0;
    for (int bit = 62; bit >= 0; --bit) {
        quotient <<= 1;
        if (remainder >= y.significand) {
            remainder -= y.significand;
            quotient |= 1;
        }
        remainder <<= 1;
    }
    return roundPack(negative, exponent, quotient | (remainder != 0 ? 1 : 0));
}

int compareBits(uint64_t a, uint64_t b)
{
    if (isNaN(a) || isNaN(b))
        return 2;
    if (isZero(a) && isZero(b))
        return 0;
    if (a == b)
        return 0;
    const bool negativeA = (a & SignBit) != 0;
    const bool negativeB = (b & SignBit) != 0;
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    // Same sign: the bit patterns order like the magnitudes.
    const bool less = negativeA ? a > b : a < b;
    return less ? -1 : 1;
}

uint64_t fromInt32(int32_t v) { return fromInt64(v); }
uint64_t fromUint32(uint32_t v) { return fromMagnitude(false, v); }

uint64_t fromInt64(int64_t v)
{
    const bool negative = v < 0;
    return fromMagnitude(negative, negative ? 0 - uint64_t(v) : uint64_t(v));
}

uint64_t fromUint64(uint64_t v) { return fromMagnitude(false, v); }

int64_t toInt64(uint64_t a)
{
    if (isNaN(a))
        return int64_t(integerIndefinite64());
    bool fits;
    const uint64_t magnitude = truncatedMagnitude(a, &fits);
    const bool negative = (a & SignBit) != 0;
    if (!fits || magnitude > (negative ? SignBit : SignBit - 1))
        return int64_t(integerIndefinite64());
    return int64_t(negative ? 0 - magnitude : magnitude);
}

int32_t toInt32(uint64_t a)
{
    const int64_t v = toInt64(a);
    if (v < INT32_MIN || v > INT32_MAX)
        return INT32_MIN;
    return int32_t(v);
}

uint32_t toUint32(uint64_t a) { return uint32_t(uint64_t(toInt64(a))); }

uint64_t toUint64(uint64_t a)
{
    if (!isNaN(a) && (a & SignBit) == 0) {
        bool fits;
        const uint64_t magnitude = truncatedMagnitude(a, &fits);
        if (fits)
            return magnitude;
        return integerIndefinite64();
    }
    return uint64_t(toInt64(a));
}

}  // namespace dosrt
