// The DOS runtime's math functions against glibc's long double ones on any
// argument: within 1 ulp of the correctly rounded result wherever dosmath.h
// promises it (sqrt, floor and fabs exact), and everywhere the zeros,
// infinities and NaNs of C99 Annex F, as glibc gives them.
//
// Input: FUNCTION (an index into mathsamples' list), then the argument, and
// for pow the exponent, eight bytes each.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/dos/runtime/math/dosmath.h"
#include "tests/dos_math/glibc_reference.h"
#include "tests/dos_math/math_samples.h"
#include "tests/dos_math/ulp_distance.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace mathsamples;

long double referenceLong(int f, Args x) {
    switch (f) {
        case kSin: return sinl(x.a);
        case kCos: return cosl(x.a);
        case kTan: return tanl(x.a);
        case kAsin: return asinl(x.a);
        case kAcos: return acosl(x.a);
        case kAtan: return atanl(x.a);
        case kExp: return expl(x.a);
        case kLog: return logl(x.a);
        case kLog10: return log10l(x.a);
        case kPow: return powl(x.a, x.b);
        case kSqrt: return std::sqrt(x.a);   // correctly rounded already; sqrtl would round twice
        case kFloor: return floorl(x.a);
        default: return fabsl(x.a);
    }
}

// Where dosmath.h promises 1 ulp: every argument the calculator passes.
bool promised(int f, Args x) {
    if (!std::isfinite(x.a)) return false;
    switch (f) {
        case kSin: case kCos: case kTan: return std::fabs(x.a) < 0x1p53;
        case kExp: return x.a >= kExpLow && x.a <= kExpHigh;
        case kLog: case kLog10: return x.a > 0;
        case kPow: {
            if (!std::isfinite(x.b) || x.a == 0) return false;
            if (x.a < 0 && std::floor(x.b) != x.b) return false;
            const long double t = x.b * logl(fabsl(x.a));
            return t >= kExpLow && t <= kExpHigh;
        }
        default: return true;
    }
}

// At most 1 ulp from the double nearest `exact`. Where `exact` lies so close
// to a midpoint that its own rounding error could move it across, 1 ulp
// from the double on either side.
bool withinOneUlp(double mine, long double exact) {
    const double nearest = double(exact);
    const int64_t distance = ulpDistance(mine, nearest);
    if (distance <= 1) return true;
    if (distance > 2) return false;
    const double beyond = std::nextafter(nearest, mine);
    const long double midpoint = (static_cast<long double>(nearest) + beyond) / 2;
    return fabsl(exact - midpoint) <= fabsl(static_cast<long double>(beyond) - nearest) * 0x1p-10L;
}

// glibc takes a signalling NaN as TS 18661 has it (pow(sNaN, 0) is NaN);
// the calculator never holds one, since no arithmetic makes one, so the
// references see it quieted and only dosmath the NaN as it came.
double quiet(double v) {
    return std::isnan(v) ? dosmath::fromBits(dosmath::bitsOf(v) | 0x0008000000000000ull) : v;
}

bool sameBits(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return x == y;
}

// Zeros, infinities and NaNs as glibc's double function gives them: a NaN
// for a NaN; for a zero or an infinity the same sign, and the same value or,
// where rounding decides between them, the largest or smallest double next
// to it.
void checkSpecials(double mine, double theirs) {
    fuzz::check(std::isnan(mine) == std::isnan(theirs), "NaN where glibc gives none, or none where it does");
    if (std::isnan(theirs)) return;
    if (theirs == 0 || std::isinf(theirs))
        fuzz::check(ulpDistance(mine, theirs) <= 1 && signsAgree(mine, theirs),
                    "a zero or infinity differs from glibc's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    const int f = in.next() % kMathFunctionCount;
    uint64_t a = 0, b = 0;
    for (int i = 0; i < 8; ++i) a |= uint64_t(in.next()) << (8 * i);
    for (int i = 0; i < 8; ++i) b |= uint64_t(in.next()) << (8 * i);
    Args x{dosmath::fromBits(a), f == kPow ? dosmath::fromBits(b) : 0.0};

    const Args quieted{quiet(x.a), quiet(x.b)};
    const double mine = callDosmath(f, x);
    if (isExact(f)) {
        const double exact = double(referenceLong(f, quieted));
        fuzz::check(sameBits(mine, exact) || (std::isnan(mine) && std::isnan(exact)),
                    "sqrt, floor or fabs is not exact");
        if (f == kFabs) fuzz::check(sameBits(mine, std::fabs(x.a)), "fabs changed more than the sign");
        return 0;
    }
    if (promised(f, x))
        fuzz::check(withinOneUlp(mine, referenceLong(f, quieted)), "more than 1 ulp from the correctly rounded result");
    checkSpecials(mine, glibc(f, quieted));
    if ((f == kSin || f == kCos) && std::isfinite(mine))
        fuzz::check(std::fabs(mine) <= 1, "sine or cosine beyond 1");
    return 0;
}
