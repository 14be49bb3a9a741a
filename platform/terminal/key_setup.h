// The terminal's keys set up after the start-up queries: the hot key that
// works here, the clipboard, and the banner line naming the keys.
#pragma once

#include "platform/terminal/input_decoder.h"

namespace terminal {

// The answer to the device attributes query, for the clipboard flag (52).
void noteDeviceAttributes(const Token& answer);

// Once the terminal has answered (or not): which keys the decoder takes for
// the hot key, and whether the result goes to the clipboard too.
void configureKeys();

// An answer to numlet's start-up queries that came after it stopped
// waiting (a slow or busy terminal): taken here, never the program's. A
// late kitty answer still switches the protocol on. True when taken.
bool lateStartUpAnswer(const Token& token);

// The text to show for a console message: the loaded line names the keys
// that work in this terminal; any other text stands as it is.
const char* consoleText(const char* text);

}  // namespace terminal
