// Double-double arithmetic (a value as the unevaluated sum hi + lo) for the
// steps of the DOS math functions that need about 100 bits.
//
// Only round-to-nearest double operations are used: no fused multiply-add,
// no extended precision. On the x87 this needs the 53-bit precision setting.
#pragma once

namespace dosmath {

struct DD {
  double hi;
  double lo;
};

// Exact sum of a and b.
DD twoSum(double a, double b);
// Exact sum when |a| >= |b| (or a == 0).
DD fastTwoSum(double a, double b);
// Exact product, for |a|, |b| < 2^995 and a product whose low part does
// not underflow.
DD twoProd(double a, double b);

// The following keep about 104 bits; ddAdd assumes no massive cancellation.
// Operands go by reference: in the software-float build every double
// pushed costs code at each call.
DD ddAdd(const DD& a, const DD& b);
DD ddAddD(const DD& a, double b);
DD ddMul(const DD& a, const DD& b);
DD ddMulD(const DD& a, double b);
DD ddDiv(const DD& a, const DD& b);  // b.hi != 0
DD ddSqrt(const DD& a);             // a >= 0
inline DD ddNeg(const DD& a) { return DD{-a.hi, -a.lo}; }

}  // namespace dosmath
