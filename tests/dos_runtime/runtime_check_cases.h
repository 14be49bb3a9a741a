// The cases of the runtime check: one source, compiled for DOS (our snprintf
// and floating point) and for the host (glibc and the hardware). The two
// builds must print the same text, byte for byte.
#pragma once

namespace numlet_test {

// Receives each line of output, '\n' included.
using LineSink = void (*)(const char* line, int length);

// Prints `perFormat` cases for each printing format and for each arithmetic
// and integer section, from fixed seeds. `coprocessorBuild`: the cases for a
// program compiled for the coprocessor (NUMLET87). There g++ converts 64-bit
// unsigned integers as signed plus 2^64, which DOSBox's coprocessor (doubles,
// not 80 bits, inside) rounds twice, so those stay below 2^63; the software
// conversion is checked on every value.
void runRuntimeCheck(LineSink sink, int perFormat, bool coprocessorBuild);

}  // namespace numlet_test
