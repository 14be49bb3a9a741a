// The PC BIOS's keyboard interrupt for the host platforms: the bytes the
// keyboard handler passes on become shift flags and INT 16h key words.
#pragma once

#include <cstdint>

namespace pc {

class KeyboardBios {
public:
    // One byte from port 60h, as the PC BIOS takes it: Shift (2Ah, 36h) held
    // and released; Num Lock and Caps Lock toggled on their make codes, once
    // a press (`numLock` is the caller's flag, toggled in place); the number
    // pad giving digits while Num Lock is on (Shift inverts it), else the
    // codes of its cursor keys; grey keys after E0h with the codes of their
    // number-pad twins, the keyboard's fake shifts ignored; the Pause key's
    // E1h sequence ignored; main-keyboard characters (US layout) as scan
    // code * 256 + character. Returns the word to store, 0 for none.
    uint16_t take(uint8_t byte, bool& numLock);

    // No Shift or lock key held, Caps Lock off, no prefix pending.
    void reset() { *this = KeyboardBios{}; }

    // The Num Lock key counts as let go (its release will not be seen), so
    // its next make toggles again.
    void releaseNumLock() { numLockDown_ = false; }

private:
    uint16_t plainKey(uint8_t byte, bool& numLock);
    bool shifted() const { return leftShiftDown_ || rightShiftDown_; }

    bool leftShiftDown_ = false;
    bool rightShiftDown_ = false;
    bool capsLock_ = false;
    bool capsLockDown_ = false;   // typematic repeats do not toggle
    bool numLockDown_ = false;
    bool afterPrefix_ = false;
    uint8_t pauseBytesLeft_ = 0;  // E1h starts the Pause key's 2-byte tail
};

// The PC's 32-byte keyboard ring holds this many keys; more are dropped.
constexpr int biosBufferKeys = 15;

}  // namespace pc
