// The small BIOS: the common PC BIOS over a 15-key buffer of its own.
#include "platform/terminal/keyboard_bios.h"

namespace terminal {

void KeyboardBios::take(uint8_t byte, bool storeKeys) {
    const uint16_t word = bios_.take(byte, numLock_);
    if (word != 0 && storeKeys) storeKey(word);
}

void KeyboardBios::storeKey(uint16_t word) {
    const int next = (tail_ + 1) % capacity;
    if (next == head_) return;   // full: the key is lost, as on the PC
    buffer_[tail_] = word;
    tail_ = next;
}

int KeyboardBios::room() const { return capacity - 1 - (tail_ - head_ + capacity) % capacity; }

uint16_t KeyboardBios::popKey() {
    if (!hasKey()) return 0;
    const uint16_t word = buffer_[head_];
    head_ = (head_ + 1) % capacity;
    return word;
}

}  // namespace terminal
