// Checks the results the 16-bit check program wrote inside DOSBox: each
// within 1 ulp of glibc's (log10: glibc's long double one; sqrt, floor and
// fabs exactly), and bit for bit the host build's of the same functions.
// usage: dos_math_compare LABEL FUNCTION RESULTS-FILE
//   FUNCTION: a function's name, or "all" for every function in turn
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/dos_math/glibc_reference.h"
#include "tests/dos_math/math_samples.h"
#include "tests/dos_math/ulp_distance.h"

namespace {

using namespace mathsamples;

bool readResult(FILE* in, double& result) {
  char line[64];
  if (!std::fgets(line, sizeof line, in)) return false;
  unsigned long long b;
  if (std::sscanf(line, "%16llx", &b) != 1) return false;
  std::memcpy(&result, &b, sizeof result);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s LABEL FUNCTION|all RESULTS-FILE\n", argv[0]);
    return 2;
  }
  int only = -1;
  for (int f = 0; f < kMathFunctionCount; ++f)
    if (std::strcmp(argv[2], functionName(f)) == 0) only = f;
  if (only < 0 && std::strcmp(argv[2], "all") != 0) {
    std::fprintf(stderr, "%s: no function %s\n", argv[0], argv[2]);
    return 2;
  }
  FILE* in = std::fopen(argv[3], "r");
  if (!in) {
    std::perror(argv[3]);
    return 2;
  }
  int failures = 0;
  for (int f = 0; f < kMathFunctionCount; ++f) {
    if (only >= 0 && f != only) continue;
    bool exact = isExact(f);
    int64_t worst = 0;
    uint32_t differentFromHost = 0;
    for (uint32_t i = 0; i < kDosSamples; ++i) {
      Args x = mathSample(f, i);
      double dos;
      if (!readResult(in, dos)) {
        std::printf("%s: results end early, at %s argument %u\n", argv[1], functionName(f), i);
        return 1;
      }
      double host = callDosmath(f, x);
      double ref = reference(f, x);
      int64_t d = ulpDistance(dos, ref);
      bool bad = d > (exact ? 0 : 1) || !signsAgree(dos, ref);
      bool differs = std::memcmp(&dos, &host, sizeof dos) != 0 && !(dos != dos && host != host);
      if (d > worst) worst = d;
      if (differs) ++differentFromHost;
      if ((bad || differs) && failures++ < 20) {
        std::printf("%s: %s(%a, %a): DOS %a, host %a, reference %a\n", argv[1], functionName(f),
                    x.a, x.b, dos, host, ref);
      }
    }
    std::printf("%s: %-6s %u arguments, worst %lld ulp, %u differ from the host build\n",
                argv[1], functionName(f), kDosSamples, (long long)worst, differentFromHost);
  }
  std::fclose(in);
  return failures == 0 ? 0 : 1;
}
