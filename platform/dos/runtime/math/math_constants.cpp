// Constants and tables of the DOS math functions, printed by make_constants.py.
#include "platform/dos/runtime/math/math_constants.h"

namespace dosmath {

// Most significant word first, so multiplyWindow walks its seven-word window backwards. The
// largest finite double has e = 971, which gives first = (971 - 2) >> 5 = 30 and reads words 30 to
// 36; a wider window must still end inside the table.
const uint32_t kTwoOverPiWords[40] = {
  0xa2f9836eu, 0x4e441529u, 0xfc2757d1u, 0xf534ddc0u,
  0xdb629599u, 0x3c439041u, 0xfe5163abu, 0xdebbc561u,
  0xb7246e3au, 0x424dd2e0u, 0x06492eeau, 0x09d1921cu,
  0xfe1deb1cu, 0xb129a73eu, 0xe88235f5u, 0x2ebb4484u,
  0xe99c7026u, 0xb45f7e41u, 0x3991d639u, 0x835339f4u,
  0x9c845f8bu, 0xbdf9283bu, 0x1ff897ffu, 0xde05980fu,
  0xef2f118bu, 0x5a0a6d1fu, 0x6d367ecfu, 0x27cb09b7u,
  0x4f463f66u, 0x9e5fea2du, 0x7527bac7u, 0xebe5f17bu,
  0x3d0739f7u, 0x8a5292eau, 0x6bfb5fb1u, 0x1f8d5d08u,
  0x56033046u, 0xfc7b6babu, 0xf0cfbc20u, 0x9af4361du,
};

// reduceByHalfPi scales a fraction of at most 1/2 by this, which is what bounds r by pi/4.
const DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
const DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
const DD kInvLn10 = {0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};
// The r^3 coefficient of sine, kept as a pair because its rounding error would show in the last
// bits of sinKernel; kSinCoefficients therefore starts at r^5.
const DD kMinusSixth = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};

// The high part has 42 significant bits and the exponent e in logOf at most 11, so their product
// fits in 53 bits and is exact. Hi and lo must be changed together.
const double kLn2Hi = 0x1.62e42fefa3800p-1, kLn2Lo = 0x1.ef35793c76730p-45;
// Cut separately, since kLn2Hi / 16 would reach down to 2^-46.
const double kLn2By16Hi = 0x1.62e42fefa0000p-5, kLn2By16Lo = 0x1.cf79abc9e3b3ap-44;
const double kSixteenByLn2 = 0x1.71547652b82fep+4;

// Covers one octave without its end: 2^1 has no entry, so the index must stay in 0..15.
const DD kExp2Sixteenths[16] = {
  {0x1.0000000000000p+0, 0x0.0p+0},
  {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
  {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
  {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
  {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
  {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
  {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
  {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
  {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
  {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
  {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
  {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
  {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
  {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
  {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
  {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
};

// Indexed by k - 23. For x = 3, logOf takes m = 0.75 and e = 2, so k = 24 and entry 1, ln 0.75, is
// added to 2 ln 2. Entry 9 (k = 32) must be exactly zero, so that log(1) is 0 and results near 1
// keep their relative accuracy.
const DD kLogThirtySeconds[23] = {
  {-0x1.522ae0738a000p-2, -0x1.ebe708164c759p-45},
  {-0x1.269621134e000p-2, 0x1.1b61f10522625p-44},
  {-0x1.f991c6cb3c000p-3, 0x1.90d04cd7cc834p-44},
  {-0x1.a93ed3c8ae000p-3, 0x1.8724350562169p-45},
  {-0x1.5bf406b544000p-3, 0x1.27023eb68981cp-46},
  {-0x1.1178e8227e000p-3, -0x1.1ef78ce2d07f2p-45},
  {-0x1.9335e5d594000p-4, -0x1.3115c3abd47dap-45},
  {-0x1.08598b59e4000p-4, 0x1.7e5dd7009902cp-46},
  {-0x1.0415d89e78000p-5, 0x1.dddc7f461c516p-44},
  {0x0.0p+0, 0x0.0p+0},
  {0x1.f829b0e780000p-6, 0x1.980267c7e09e4p-45},
  {0x1.f0a30c0118000p-5, -0x1.d599e83368e91p-45},
  {0x1.6f0d28ae58000p-4, -0x1.4b4641b664613p-44},
  {0x1.e27076e2b0000p-4, -0x1.a342c2af0003cp-45},
  {0x1.29552f8200000p-3, -0x1.5b967f4471dfcp-44},
  {0x1.5ff3070a7a000p-3, -0x1.8586f183bebf2p-44},
  {0x1.9525a9cf46000p-3, -0x1.297137d9f158fp-44},
  {0x1.c8ff7c79aa000p-3, -0x1.7794f689f8434p-45},
  {0x1.fb9186d5e4000p-3, -0x1.d572aab993c87p-47},
  {0x1.1675cababa000p-2, 0x1.8380e731f55c4p-44},
  {0x1.2e8e2bae12000p-2, -0x1.67b1e99b72bd8p-45},
  {0x1.4618bc21c6000p-2, -0x1.3d82f484c84ccp-46},
  {0x1.5d1bdbf581000p-2, -0x1.8d6bdc9c7c238p-44},
};

// The last entry is pi/4, kHalfPi with both exponents one lower.
const DD kAtanEighths[9] = {
  {0x0.0p+0, 0x0.0p+0},
  {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
  {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
  {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
  {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
  {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
  {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
  {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
  {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

const double kSinCoefficients[7] = {
  0x1.1111111111111p-7, -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41,
  0x1.952c77030ad4ap-49,
};
// Starts at z^2 because cosKernel adds 1 - z/2 in double-double.
const double kCosCoefficients[8] = {
  0x1.5555555555555p-5, -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
  -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37,
  0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53,
};
// The terms 1 and r are not included.
const double kExpCoefficients[6] = {
  0x1.0000000000000p-1, 0x1.5555555555555p-3, 0x1.5555555555555p-5,
  0x1.1111111111111p-7, 0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13,
};
const double kAtanCoefficients[7] = {
  -0x1.5555555555555p-2, 0x1.999999999999ap-3, -0x1.2492492492492p-3, 0x1.c71c71c71c71cp-4,
  -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4, -0x1.1111111111111p-4,
};
// The leading 2s is added apart in logOf. With |s| < 1/88 the first dropped term, s^10/11 relative
// to it, is below 2^-67.
const double kLogCoefficients[4] = {
  0x1.5555555555555p-2, 0x1.999999999999ap-3, 0x1.2492492492492p-3,
  0x1.c71c71c71c71cp-4,
};

}  // namespace dosmath
