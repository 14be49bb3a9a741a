// The host's small BIOS: the keyboard bytes handed on by the keyboard
// interrupt become shift flags and INT 16h key words in a buffer.
#pragma once

#include <cstdint>

#include "platform/common/keyboard_bios.h"

namespace terminal {

class KeyboardBios {
public:
    // One byte from the keyboard, as the PC BIOS's INT 9 takes it. Key words
    // are stored only when `storeKeys` (the calculator is up: keys typed for
    // the program underneath are that program's); the flags follow always.
    void take(uint8_t byte, bool storeKeys);

    bool hasKey() const { return head_ != tail_; }
    // The ring's head and tail, as the PC's head and tail words.
    uint16_t head() const { return uint16_t(head_); }
    uint16_t tail() const { return uint16_t(tail_); }
    uint16_t popKey();
    void clearKeys() { head_ = tail_ = 0; }
    // A key word as the BIOS stores it (a paste typed into the calculator).
    void storeKey(uint16_t word);
    // Free places in the buffer.
    int room() const;

    // Shift and the pending E0h prefix go back to rest; Num Lock stays.
    void resetKeys() { bios_.reset(); }
    // The Num Lock key counts as let go (its release will not be seen).
    void releaseNumLock() { bios_.releaseNumLock(); }

    bool numLock() const { return numLock_; }
    void setNumLock(bool on) { numLock_ = on; }

private:
    static constexpr int capacity = pc::biosBufferKeys + 1;
    pc::KeyboardBios bios_;
    uint16_t buffer_[capacity] = {};
    int head_ = 0;
    int tail_ = 0;
    bool numLock_ = false;
};

}  // namespace terminal
