// The in-memory platform's keyboard BIOS: the previous INT 9 handler that the
// keyboard handler passes bytes on to.
#pragma once

#include <cstdint>

namespace scan {

// No Shift or lock key held, Caps Lock off, no prefix pending. Num Lock is
// the memory platform's flag and is left alone.
void resetBios();

// One byte from port 60h, as the PC BIOS takes it: Shift (2Ah, 36h) held
// and released; Num Lock and Caps Lock toggled on their make codes, once a
// press; the number pad giving digits while Num Lock is on (Shift inverts
// it), else the codes of its cursor keys; grey keys after E0h with the codes
// of their number-pad twins, the keyboard's fake shifts ignored; the Pause
// key's E1h sequence ignored; main-keyboard characters (US layout) stored
// as scan code * 256 + character. At most 15 keys wait; more are dropped.
void biosKeyboardInterrupt(uint8_t byte);

}  // namespace scan
