// Constants and tables of the DOS math functions (from make_constants.py).
#pragma once

#include <cstdint>

#include "platform/dos/runtime/math/double_double.h"

namespace dosmath {

extern const uint32_t kTwoOverPiWords[40];  // 2/pi, 32 bits a word, from the point
extern const DD kHalfPi;
extern const DD kPi;
extern const DD kInvLn10;
extern const DD kMinusSixth;

// ln 2 and ln 2 / 16 as hi (a multiple of 2^-42, so small multiples are
// exact) plus lo.
extern const double kLn2Hi, kLn2Lo;
extern const double kLn2By16Hi, kLn2By16Lo;
extern const double kSixteenByLn2;

extern const DD kExp2Sixteenths[16];  // 2^(j/16)
extern const DD kLogThirtySeconds[23];  // ln(k/32), k = 23..45; hi a multiple of 2^-42
extern const DD kAtanEighths[9];        // atan(j/8)

extern const double kSinCoefficients[7];   // (-1)^n/(2n+1)!, n = 2..8
extern const double kCosCoefficients[8];   // (-1)^n/(2n)!, n = 2..9
extern const double kExpCoefficients[6];   // 1/n!, n = 2..7
extern const double kAtanCoefficients[7];  // (-1)^n/(2n+1), n = 1..7
extern const double kLogCoefficients[4];   // 1/(2n+1), n = 1..4

}  // namespace dosmath
