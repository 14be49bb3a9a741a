// The page 2 functions: reciprocal, powers, logarithms, roots, trigonometry.
#include "engine/math_error.h"
#include "engine/operations.h"
#include "engine/stack_entry.h"

namespace {

constexpr double pi = 3.141592653589793;

// A one-operand result: LAST X was saved before computing.
void finishUnary(double result) {
    calc.x = result;
    calc.liftState = 1;
}

// The functions that make no sense on integers do nothing, and flash nothing.
bool refusedInHex() {
    if (!calc.hexMode) return false;
    calc.flashKey = 0;
    return true;
}

// Angles in, in radians; angles out, in the current unit. The multiplication
// comes first in both.
double angleArgument(double x) { return calc.angleMode ? x * pi / 180.0 : x; }
double angleResult(double r) { return calc.angleMode ? r * 180.0 / pi : r; }

using Function = double (*)(double);

void applyTrig(Function f) {
    if (refusedInHex()) return;
    saveLastX();
    finishUnary(f(angleArgument(calc.x)));
}

void applyInverseTrig(Function f) {
    if (refusedInHex()) return;
    saveLastX();
    finishUnary(angleResult(f(calc.x)));
}

}  // namespace

void opReciprocal() {
    if (calc.x == 0.0) {
        reportMathError(domainError);
        return;
    }
    if (calc.hexMode) return;   // refused, but the key still flashes
    saveLastX();
    finishUnary(1.0 / calc.x);
}

void opPower() {
    saveLastX();
    calc.x = guarded::pow(calc.y, calc.x);
    dropStack();
    calc.liftState = 1;
}

void opExp() {
    if (refusedInHex()) return;
    saveLastX();
    finishUnary(guarded::exp(calc.x));
}

void opSin() { applyTrig(guarded::sin); }
void opCos() { applyTrig(guarded::cos); }
void opTan() { applyTrig(guarded::tan); }
void opAsin() { applyInverseTrig(guarded::asin); }
void opAcos() { applyInverseTrig(guarded::acos); }
void opAtan() { applyInverseTrig(guarded::atan); }

void opTenPower() {
    saveLastX();
    finishUnary(guarded::pow(10.0, calc.x));
}

void opSqrt() {
    saveLastX();
    finishUnary(guarded::sqrt(calc.x));
}

void opLn() {
    if (calc.hexMode) return;   // refused, but the key still flashes
    saveLastX();
    finishUnary(guarded::log(calc.x));
}

void opLog() {
    saveLastX();
    finishUnary(guarded::log10(calc.x));
}
