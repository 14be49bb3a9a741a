// The engine's keyboard operations, over the platform's BIOS calls: which
// keys are the calculator's, and the wait of the keys that read a key.
#include "engine/main_loop.h"
#include "shell/platform.h"

// Once the keystroke that turned Num Lock off has come, only the keys typed
// before it are the calculator's; the rest wait for the program. With Num
// Lock off and no such keystroke seen (the window opened with it already
// off), every waiting key is the program's.
bool keyWaiting() {
    if (calc.closing) return platform::keyWaiting() && platform::keyBufferHead() != calc.closingTail;
    // Num Lock first: a key found after it was typed while it was still on.
    // (If it goes off in between, the answer is a key typed before that.)
    return numLockOn() && platform::keyWaiting();
}

KeyCode readKey() {
    const uint16_t word = platform::readKey();
    const uint16_t character = word & 0xFF;
    return character != 0 ? character : word;
}

bool numLockOn() { return platform::numLockOn(); }

bool calculatorStaysUp() { return numLockOn() || keyWaiting(); }

bool readPromptKey(KeyCode& key) {
    for (;;) {
        if (keyWaiting()) {
            key = readKey();
            return true;
        }
        if (!calculatorStaysUp()) return false;
    }
}
