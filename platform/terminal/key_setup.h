// The terminal's keys set up after the start-up queries: the hot key that
// works here, the clipboard, and the banner line naming the keys.
#pragma once

#include <string>

#include "platform/terminal/input_decoder.h"

namespace terminal {

// The answer to the device attributes query, for the clipboard flag (52).
void noteDeviceAttributes(const Token& answer);

// Once the terminal has answered (or not): which keys the decoder takes for
// the hot key, and whether the result goes to the clipboard too.
void configureKeys();

// Leaving: writes `modesOff` with numlet's keyboard entries taken off
// around it, then swallows the key events the terminal sent in numlet's
// form before it took them off (a key let go as numlet ends would reach the
// shell after it as a stray sequence): up to the answer of a device
// attributes query sent after the entries, and no further.
void giveKeyboardBack(const std::string& modesOff);

// The text to show for a console message: the loaded line names the keys
// that work in this terminal; any other text stands as it is.
const char* consoleText(const char* text);

}  // namespace terminal
