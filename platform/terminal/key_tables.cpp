// The key tables: terminal forms to PC keys.
#include "platform/terminal/key_tables.h"

#include <cstddef>

namespace terminal {
namespace {

struct CharacterKey {
    uint8_t scan;
    bool shift;
};

// 20h-7Eh on a US keyboard, one row per character.
constexpr CharacterKey characterKeys[0x7F - 0x20] = {
    {0x39, false},  // ' '
    {0x02, true},   // '!'
    {0x28, true},   // '"'
    {0x04, true},   // '#'
    {0x05, true},   // '$'
    {0x06, true},   // '%'
    {0x08, true},   // '&'
    {0x28, false},  // '\''
    {0x0A, true},   // '('
    {0x0B, true},   // ')'
    {0x09, true},   // '*'
    {0x0D, true},   // '+'
    {0x33, false},  // ','
    {0x0C, false},  // '-'
    {0x34, false},  // '.'
    {0x35, false},  // '/'
    {0x0B, false},  // '0'
    {0x02, false},  // '1'
    {0x03, false},  // '2'
    {0x04, false},  // '3'
    {0x05, false},  // '4'
    {0x06, false},  // '5'
    {0x07, false},  // '6'
    {0x08, false},  // '7'
    {0x09, false},  // '8'
    {0x0A, false},  // '9'
    {0x27, true},   // ':'
    {0x27, false},  // ';'
    {0x33, true},   // '<'
    {0x0D, false},  // '='
    {0x34, true},   // '>'
    {0x35, true},   // '?'
    {0x03, true},   // '@'
    {0x1E, true},   // 'A'
    {0x30, true},   // 'B'
    {0x2E, true},   // 'C'
    {0x20, true},   // 'D'
    {0x12, true},   // 'E'
    {0x21, true},   // 'F'
    {0x22, true},   // 'G'
    {0x23, true},   // 'H'
    {0x17, true},   // 'I'
    {0x24, true},   // 'J'
    {0x25, true},   // 'K'
    {0x26, true},   // 'L'
    {0x32, true},   // 'M'
    {0x31, true},   // 'N'
    {0x18, true},   // 'O'
    {0x19, true},   // 'P'
    {0x10, true},   // 'Q'
    {0x13, true},   // 'R'
    {0x1F, true},   // 'S'
    {0x14, true},   // 'T'
    {0x16, true},   // 'U'
    {0x2F, true},   // 'V'
    {0x11, true},   // 'W'
    {0x2D, true},   // 'X'
    {0x15, true},   // 'Y'
    {0x2C, true},   // 'Z'
    {0x1A, false},  // '['
    {0x2B, false},  // '\\'
    {0x1B, false},  // ']'
    {0x07, true},   // '^'
    {0x0C, true},   // '_'
    {0x29, false},  // '`'
    {0x1E, false},  // 'a'
    {0x30, false},  // 'b'
    {0x2E, false},  // 'c'
    {0x20, false},  // 'd'
    {0x12, false},  // 'e'
    {0x21, false},  // 'f'
    {0x22, false},  // 'g'
    {0x23, false},  // 'h'
    {0x17, false},  // 'i'
    {0x24, false},  // 'j'
    {0x25, false},  // 'k'
    {0x26, false},  // 'l'
    {0x32, false},  // 'm'
    {0x31, false},  // 'n'
    {0x18, false},  // 'o'
    {0x19, false},  // 'p'
    {0x10, false},  // 'q'
    {0x13, false},  // 'r'
    {0x1F, false},  // 's'
    {0x14, false},  // 't'
    {0x16, false},  // 'u'
    {0x2F, false},  // 'v'
    {0x11, false},  // 'w'
    {0x2D, false},  // 'x'
    {0x15, false},  // 'y'
    {0x2C, false},  // 'z'
    {0x1A, true},   // '{'
    {0x2B, true},   // '|'
    {0x1B, true},   // '}'
    {0x29, true},   // '~'
};

// Number-pad make codes of the digits 0 to 9.
constexpr uint8_t padDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

struct NumberedKey {
    uint32_t number;
    PcKey key;
};

// `CSI n ~` (legacy and kitty forms; 7 and 8 are rxvt's Home and End).
constexpr NumberedKey tildeKeys[] = {
    {1, {0x47, true, false}},   // Home
    {2, {0x52, true, false}},   // Insert
    {3, {0x53, true, false}},   // Delete
    {4, {0x4F, true, false}},   // End
    {5, {0x49, true, false}},   // PgUp
    {6, {0x51, true, false}},   // PgDn
    {7, {0x47, true, false}},   // Home
    {8, {0x4F, true, false}},   // End
};

// The kitty protocol's numbers for keys that have no character.
constexpr NumberedKey kittyKeys[] = {
    {9, {0x0F, false, false}},      // Tab
    {13, {0x1C, false, false}},     // Enter
    {27, {0x01, false, false}},     // Escape
    {127, {0x0E, false, false}},    // Backspace
    {kittyNumLock, {scanNumLock, false, false}},
    {57409, {0x53, false, false}},  // KP_DECIMAL
    {57410, {0x35, true, false}},   // KP_DIVIDE
    {57411, {0x37, false, false}},  // KP_MULTIPLY
    {57412, {0x4A, false, false}},  // KP_SUBTRACT
    {57413, {0x4E, false, false}},  // KP_ADD
    {57414, {0x1C, true, false}},   // KP_ENTER
    {57417, {0x4B, false, false}},  // KP_LEFT
    {57418, {0x4D, false, false}},  // KP_RIGHT
    {57419, {0x48, false, false}},  // KP_UP
    {57420, {0x50, false, false}},  // KP_DOWN
    {57421, {0x49, false, false}},  // KP_PAGE_UP
    {57422, {0x51, false, false}},  // KP_PAGE_DOWN
    {57423, {0x47, false, false}},  // KP_HOME
    {57424, {0x4F, false, false}},  // KP_END
    {57425, {0x52, false, false}},  // KP_INSERT
    {57426, {0x53, false, false}},  // KP_DELETE
    {57427, {0x4C, false, false}},  // KP_BEGIN
};
constexpr uint32_t kittyKeypadZero = 57399;   // KP_0 .. KP_9 follow

template <size_t n>
PcKey lookUp(const NumberedKey (&table)[n], uint32_t number) {
    for (const NumberedKey& entry : table)
        if (entry.number == number) return entry.key;
    return {};
}

}  // namespace

PcKey keyForCharacter(uint8_t character) {
    if (character < 0x20 || character > 0x7E) return {};
    const CharacterKey& entry = characterKeys[character - 0x20];
    return {entry.scan, false, entry.shift};
}

PcKey keyForCursorFinal(uint8_t final) {
    switch (final) {
        case 'A': return {0x48, true, false};   // Up
        case 'B': return {0x50, true, false};   // Down
        case 'C': return {0x4D, true, false};   // Right
        case 'D': return {0x4B, true, false};   // Left
        case 'H': return {0x47, true, false};   // Home
        case 'F': return {0x4F, true, false};   // End
        case 'E': return {0x4C, false, false};  // number-pad 5 without Num Lock
        default: return {};
    }
}

PcKey keyForTildeNumber(uint32_t number) { return lookUp(tildeKeys, number); }

PcKey keyForKeypadFinal(uint8_t final) {
    if (final >= 'p' && final <= 'y') return {padDigitScan[final - 'p'], false, false};
    switch (final) {
        case 'n': return {0x53, false, false};  // '.'
        case 'M': return {0x1C, true, false};   // Enter
        case 'k': return {0x4E, false, false};  // '+'
        case 'm': return {0x4A, false, false};  // '-'
        case 'j': return {0x37, false, false};  // '*'
        case 'o': return {0x35, true, false};   // '/'
        default: return keyForCursorFinal(final);
    }
}

PcKey keyForKittyNumber(uint32_t number) {
    if (number >= 0x20 && number <= 0x7E) return keyForCharacter(uint8_t(number));
    if (number >= kittyKeypadZero && number < kittyKeypadZero + 10)
        return {padDigitScan[number - kittyKeypadZero], false, false};
    return lookUp(kittyKeys, number);
}

}  // namespace terminal
