// Key encodings as data: terminal key forms to PC scan codes.
#pragma once

#include <cstdint>

namespace terminal {

// A key on the PC keyboard: its set-1 make code, and whether the keyboard
// sends E0h before it (the grey keys).
struct PcKey {
    uint8_t scan = 0;        // 0: no PC key the calculator could see
    bool extended = false;
    bool shift = false;      // typed with Shift held (upper case, '+', '*')
};

constexpr uint8_t scanNumLock = 0x45;
constexpr uint8_t scanLeftShift = 0x2A;
constexpr uint8_t breakBit = 0x80;
constexpr uint8_t extendedPrefix = 0xE0;

// A printable ASCII character (20h-7Eh) on a US keyboard; other bytes
// give no key.
PcKey keyForCharacter(uint8_t character);

// The final byte of `CSI 1;m X` / `SS3 X` cursor and editing keys (A B C D
// H F E), the number of `CSI n ~` keys, the SS3 application-keypad finals
// and the kitty protocol's key numbers (`CSI n u`).
PcKey keyForCursorFinal(uint8_t final);
PcKey keyForTildeNumber(uint32_t number);
PcKey keyForKeypadFinal(uint8_t final);
PcKey keyForKittyNumber(uint32_t number);

// The kitty protocol's Num Lock, the calculator's own key.
constexpr uint32_t kittyNumLock = 57360;

}  // namespace terminal
