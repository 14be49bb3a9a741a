// What numlet sends the terminal as the calculator takes the screen over
// and as it hands the screen back to the program: the modes that would
// spoil the calculator's drawing switched off, then the program's cursor,
// pen and modes put back as the shadow screen keeps them.
#pragma once

#include <string>

#include "platform/terminal/shadow_screen.h"

namespace terminal {

// The calculator draws with the cursor hidden, in ASCII, overwriting, at
// absolute places. `kitty`: the terminal speaks the kitty keyboard protocol.
std::string takeOverSequence(const ShadowScreen& shadow, bool kitty);

// The terminal's own state as the program left it, once the screen's
// cells are the shadow's again.
std::string handBackSequence(const ShadowScreen& shadow, bool kitty);

}  // namespace terminal
