// Seeded doubles for printing tests, shared by the host test and the DOS
// check program (which must draw the same sequence): every bit pattern now
// and then, the calculator's range, short binary fractions that make exact
// ties, and doubles next to decimal ties.
#pragma once

#include <cstdint>

namespace numlet_test {

// The formats the calculator prints doubles with.
inline constexpr const char* kCalculatorFormats[] = {"%-17.0f", "%-17.1f", "%-17.2f", "%-17.3f",
                                                     "%-17.4f", "%-17.5f", "%-17.6f", "%-17.7f",
                                                     "%-17.8f", "%-17.9f", "%-13.9f", "%3.0f"};

// xorshift64*: small, and the same on the host and in 16-bit code.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed != 0 ? seed : 1) {}
    uint64_t next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    uint32_t below(uint32_t n) { return uint32_t(next() >> 32) % n; }

private:
    uint64_t state_;
};

inline double doubleFromBits(uint64_t bits)
{
    double v;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
}

inline uint64_t bitsOfDouble(double v)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &v, sizeof bits);
    return bits;
}

class DoubleSamples {
public:
    // The format's precision (the digit after '.') steers where ties lie.
    DoubleSamples(uint64_t seed, const char* format) : random_(seed), precision_(6)
    {
        for (const char* p = format; *p != 0; ++p) {
            if (*p == '.' && p[1] >= '0' && p[1] <= '9')
                precision_ = p[1] - '0';
        }
    }

    double next()
    {
        const uint64_t r = random_.next();
        const uint64_t sign = (r & 1) << 63;
        switch (random_.below(8)) {
        case 0:  // any bit pattern: every exponent, subnormals, inf, NaN
            return doubleFromBits(random_.next());
        case 1:
        case 2: {  // exponents from 2^-45 to 2^60: what the display shows
            const uint64_t exponent = 1023 - 45 + random_.below(106);
            return doubleFromBits(sign | (exponent << 52) | (random_.next() >> 12));
        }
        case 3:
        case 4: {  // m / 2^j: exact decimal ties at small precisions
            const uint64_t m = random_.next() >> (24 + random_.below(40));
            const int j = int(random_.below(precision_ + 3));
            return doubleFromBits(sign) + double(m) / double(uint64_t(1) << j);
        }
        default: {  // (k + 1/2) / 10^precision, the nearest double: just off a tie
            const uint64_t k = random_.next() >> (12 + random_.below(50));
            double scale = 1;
            for (int i = 0; i < precision_; ++i)
                scale *= 10;
            const double v = (double(k) + 0.5) / scale;
            const int nudge = int(random_.below(3)) - 1;  // -1, 0, +1 ulp
            return doubleFromBits(sign | (bitsOfDouble(v) + uint64_t(int64_t(nudge))));
        }
        }
    }

private:
    Random random_;
    int precision_;
};

}  // namespace numlet_test
