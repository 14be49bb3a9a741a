// The small BIOS: shift flags, Num Lock toggling and the key buffer.
#include "platform/terminal/keyboard_bios.h"

#include "platform/terminal/key_tables.h"

namespace terminal {

void KeyboardBios::take(uint8_t byte, bool storeKeys) {
    if (byte == extendedPrefix) {
        extended_ = true;
        return;
    }
    const bool extended = extended_;
    extended_ = false;
    const bool release = (byte & breakBit) != 0;
    const uint8_t scan = byte & uint8_t(~breakBit);
    if (extended && (scan == 0x2A || scan == 0x36)) return;   // the grey keys' fake shifts
    switch (scan) {
        case 0x2A: leftShift_ = !release; return;
        case 0x36: rightShift_ = !release; return;
        case scanNumLock:
            // Toggles on the first make only; repeats while held do nothing.
            if (!release && !numLockHeld_) numLock_ = !numLock_;
            numLockHeld_ = !release;
            return;
        default: break;
    }
    if (release || !storeKeys) return;
    const uint16_t word = biosWordFor(scan, extended, leftShift_ || rightShift_, numLock_);
    if (word != 0) store(word);
}

void KeyboardBios::store(uint16_t word) {
    const int next = (tail_ + 1) % capacity;
    if (next == head_) return;   // full: the key is lost, as on the PC
    buffer_[tail_] = word;
    tail_ = next;
}

uint16_t KeyboardBios::popKey() {
    if (!hasKey()) return 0;
    const uint16_t word = buffer_[head_];
    head_ = (head_ + 1) % capacity;
    return word;
}

void KeyboardBios::resetKeys() {
    extended_ = false;
    leftShift_ = rightShift_ = false;
}

}  // namespace terminal
