// What numlet sends the terminal as the calculator takes the screen over
// and as it hands the screen back to the program: the modes that would
// spoil the calculator's drawing switched off, then the program's cursor,
// pen and modes put back as the shadow screen keeps them.
#pragma once

#include <string>

#include "platform/terminal/shadow_screen.h"

namespace terminal {

// The drawing state: the cursor hidden, ASCII, overwriting, wrapping,
// absolute places. `reset`: set it whatever the program's modes (the terminal has
// just restored a saved cursor, which may have set them to anything).
std::string drawingState(const ShadowScreen& shadow, bool reset);

// The terminal's own state as the program left it, from the drawing state,
// once the screen's cells are the shadow's again. `restored`: the terminal
// has just restored a saved cursor (leaving 1049), which may have set the
// pen, the sets and the modes to anything.
std::string stateFromShadow(const ShadowScreen& shadow, bool restored);

// Pieces of it: the pen, the character sets, a single shift left waiting
// and the modes (with `allSets`, G1-G3 and autowrap too); the cursor's shape
// and visibility, from a hidden cursor (`anyVisibility`: from any).
std::string penAndModes(const ShadowScreen& shadow, bool allSets, bool originAlreadySet);
std::string cursorLook(const ShadowScreen& shadow, bool anyVisibility);

}  // namespace terminal
