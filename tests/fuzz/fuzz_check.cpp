// A failed property: the message, then an abort that the fuzzer reports.
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
