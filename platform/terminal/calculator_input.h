// Input for the calculator besides its keys: Tab (close and type X into
// the program), a paste typed in as keys, and mouse clicks on the face's
// keys; with the mouse reporting that numlet switches on while it is up.
#pragma once

#include <string>

#include "platform/terminal/input_decoder.h"

namespace terminal {

enum class Taken : uint8_t {
    no,       // a key for the calculator as it stands
    yes,      // taken here (its keyboard bytes queued, or dropped)
    closes,   // queued the keystroke that closes the calculator: decode no further
};

// A token read while the calculator is up.
Taken calculatorInput(const Token& token);

// The KeyIndex of the face's key under a cell of the window (0 none).
int keyIndexAt(int column, int row);

// Mouse reporting while the calculator is up (SGR, clicks), and the
// program's own modes put back after.
std::string mouseForCalculator();
std::string mouseForProgram();

}  // namespace terminal
