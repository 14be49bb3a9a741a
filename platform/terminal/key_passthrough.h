// While the calculator is down: the program's output to the terminal past
// numlet's keyboard entry, and every key to the program as the terminal
// would have sent it had numlet not asked for the kitty protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal/input_decoder.h"

namespace terminal {

// The program's output, on to the terminal (its keyboard requests kept by
// numlet, their answers queued for the program).
void writeProgramOutput(const uint8_t* data, size_t count);

// The bytes the program gets for a token typed while the calculator is
// down (not the hot key): the token unchanged, or the key re-encoded in the
// legacy form for the program's modes when numlet's flags are what the
// terminal sends by.
std::string inputForProgram(const Token& token);

}  // namespace terminal
