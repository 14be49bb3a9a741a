// The engine's three keyboard operations, over the platform's BIOS calls.
#include "engine/main_loop.h"
#include "shell/platform.h"

bool keyWaiting() { return platform::keyWaiting(); }

KeyCode readKey() {
    const uint16_t word = platform::readKey();
    const uint16_t character = word & 0xFF;
    return character != 0 ? character : word;
}

bool numLockOn() { return platform::numLockOn(); }
