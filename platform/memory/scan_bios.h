// The in-memory platform's keyboard BIOS: the previous INT 9 handler that the
// keyboard handler passes bytes on to.
#pragma once

#include <cstdint>

namespace scan {

// No Shift or lock key held, Caps Lock off, no prefix pending. Num Lock is
// the memory platform's flag and is left alone.
void resetBios();

// One byte from port 60h, as the PC BIOS takes it (pc::KeyboardBios, in
// platform/common); the word it gives goes into the memory platform's key
// queue. At most 15 keys wait; more are dropped.
void biosKeyboardInterrupt(uint8_t byte);

}  // namespace scan
