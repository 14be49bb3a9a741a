// The host platforms' keyboard BIOS: scan codes to INT 16h words, with
// Shift, Caps Lock, Num Lock and the E0h and E1h prefixes.
#include "platform/common/keyboard_bios.h"

#include <cstddef>

namespace pc {
namespace {

// Main-keyboard keys that give a character (US layout, scan code set 1).
struct CharKey {
    uint8_t scanCode;
    char normal;
    char shifted;
};

constexpr CharKey charKeys[] = {
    {0x01, 0x1B, 0x1B},  // Esc
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x0E, 0x08, 0x08},  // Backspace
    {0x0F, 0x09, 0x00},  // Tab; Shift+Tab gives 0F00h
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1C, 0x0D, 0x0D},  // Enter
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
    {0x37, '*', '*'},    // number-pad *
    {0x39, ' ', ' '},    // Space
    {0x4A, '-', '-'},    // number-pad -
    {0x4E, '+', '+'},    // number-pad +
};

// Number-pad keys that follow Num Lock: the digit with Num Lock on (and no
// Shift), else the cursor key's scan-only code.
struct PadKey {
    uint8_t scanCode;
    char digit;
    bool hasCursorKey;
};

constexpr PadKey padKeys[] = {
    {0x47, '7', true},   // Home
    {0x48, '8', true},   // Up
    {0x49, '9', true},   // PgUp
    {0x4B, '4', true},   // Left
    {0x4C, '5', false},  // centre: nothing without Num Lock
    {0x4D, '6', true},   // Right
    {0x4F, '1', true},   // End
    {0x50, '2', true},   // Down
    {0x51, '3', true},   // PgDn
    {0x52, '0', true},   // Insert
    {0x53, '.', true},   // Delete
};

// Grey keys after E0h, whatever Num Lock and Shift say (INT 16h function
// 00h gives them the codes of their number-pad twins).
struct GreyKey {
    uint8_t scanCode;
    uint16_t word;
};

constexpr GreyKey greyKeys[] = {
    {0x1C, 0x1C0D},  // grey Enter
    {0x35, 0x352F},  // grey /
    {0x47, 0x4700},  // Home
    {0x48, 0x4800},  // Up
    {0x49, 0x4900},  // PgUp
    {0x4B, 0x4B00},  // Left
    {0x4D, 0x4D00},  // Right
    {0x4F, 0x4F00},  // End
    {0x50, 0x5000},  // Down
    {0x51, 0x5100},  // PgDn
    {0x52, 0x5200},  // Insert
    {0x53, 0x5300},  // Delete
};

constexpr uint8_t leftShift = 0x2A;
constexpr uint8_t rightShift = 0x36;
constexpr uint8_t capsLockKey = 0x3A;
constexpr uint8_t numLockKey = 0x45;
constexpr uint8_t releaseBit = 0x80;
constexpr uint8_t extendedPrefix = 0xE0;
constexpr uint8_t pausePrefix = 0xE1;

template <typename Row, size_t N>
const Row* findRow(const Row (&rows)[N], uint8_t scanCode) {
    for (const Row& row : rows)
        if (row.scanCode == scanCode) return &row;
    return nullptr;
}

void toggleOnMake(bool& keyDown, bool release, bool& state) {
    if (release) {
        keyDown = false;
    } else if (!keyDown) {
        keyDown = true;
        state = !state;
    }
}

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

uint16_t KeyboardBios::take(uint8_t byte, bool& numLock) {
    if (pauseBytesLeft_ > 0) {
        --pauseBytesLeft_;
        return 0;
    }
    if (byte == pausePrefix) {
        pauseBytesLeft_ = 2;
        afterPrefix_ = false;
        return 0;
    }
    if (byte == extendedPrefix) {
        afterPrefix_ = true;
        return 0;
    }
    const bool grey = afterPrefix_;
    afterPrefix_ = false;
    if (!grey) return plainKey(byte, numLock);
    // E0 2A / E0 36 are the keyboard's fake shifts around grey keys: ignored.
    if ((byte & releaseBit) != 0) return 0;
    const GreyKey* key = findRow(greyKeys, byte);
    return key != nullptr ? key->word : 0;
}

uint16_t KeyboardBios::plainKey(uint8_t byte, bool& numLock) {
    const bool release = (byte & releaseBit) != 0;
    const uint8_t code = byte & uint8_t(~releaseBit);
    switch (code) {
        case leftShift: leftShiftDown_ = !release; return 0;
        case rightShift: rightShiftDown_ = !release; return 0;
        case numLockKey: toggleOnMake(numLockDown_, release, numLock); return 0;
        case capsLockKey: toggleOnMake(capsLockDown_, release, capsLock_); return 0;
        default: break;
    }
    if (release) return 0;
    if (const PadKey* pad = findRow(padKeys, code)) {
        if (numLock != shifted()) return uint16_t(pad->scanCode << 8 | uint8_t(pad->digit));
        return pad->hasCursorKey ? uint16_t(pad->scanCode << 8) : 0;
    }
    if (const CharKey* key = findRow(charKeys, code)) {
        bool upper = shifted();
        if (isLetter(key->normal)) upper = upper != capsLock_;
        return uint16_t(key->scanCode << 8 | uint8_t(upper ? key->shifted : key->normal));
    }
    return 0;   // Ctrl, Alt, function keys and the rest give nothing here
}

}  // namespace pc
