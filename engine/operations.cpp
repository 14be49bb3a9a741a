// The arithmetic keys of page 0, in doubles or in 32-bit integers, and the
// page 1 keys that compute: X^2 and the two mode toggles.
#include "engine/operations.h"

#include "engine/display_format.h"
#include "engine/math_error.h"
#include "engine/stack_entry.h"

namespace {

// Ends a two-operand action: the result in X, the stack dropped, the next
// digit starts another number.
void finishBinary(double result) {
    calc.x = result;
    dropStack();
    calc.liftState = 1;
}

// Wrap-around arithmetic on the 32-bit values of Y and X, done unsigned so
// that no overflow is undefined; the bits are read back as signed.
double fromBits(uint32_t bits) { return double(int32_t(bits)); }
uint32_t bitsOfY() { return uint32_t(value32(calc.y)); }
uint32_t bitsOfX() { return uint32_t(value32(calc.x)); }

// Truncating quotient; the one overflowing case wraps to itself.
double hexQuotient(int32_t a, int32_t b) {
    if (b == -1) return fromBits(0u - uint32_t(a));
    return double(a / b);
}

}  // namespace

void opAdd() {
    saveLastX();
    finishBinary(calc.hexMode ? fromBits(bitsOfY() + bitsOfX()) : calc.y + calc.x);
}

void opSubtract() {
    saveLastX();
    finishBinary(calc.hexMode ? fromBits(bitsOfY() - bitsOfX()) : calc.y - calc.x);
}

void opMultiply() {
    saveLastX();
    finishBinary(calc.hexMode ? fromBits(bitsOfY() * bitsOfX()) : calc.y * calc.x);
}

void opDivide() {
    // In hexadecimal mode the divisor is the integer value of X; it is zero
    // exactly when X is, except for an X that never went through the display.
    if (calc.x == 0.0 || (calc.hexMode && value32(calc.x) == 0)) {
        reportMathError(domainError);
        return;
    }
    saveLastX();
    finishBinary(calc.hexMode ? hexQuotient(value32(calc.y), value32(calc.x)) : calc.y / calc.x);
}

void opSquare() {
    saveLastX();
    calc.x = calc.x * calc.x;
    calc.liftState = 1;
}

void opToggleHex() { calc.hexMode = calc.hexMode ? 0 : 1; }

void opToggleAngle() { calc.angleMode = calc.angleMode ? 0 : 1; }
