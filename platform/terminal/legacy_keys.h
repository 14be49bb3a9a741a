// Key events in the kitty keyboard protocol's form, as numlet asks the
// terminal for them while the calculator is down, turned back into the
// bytes the terminal sends without the protocol (its legacy encoding), for
// the program's cursor-key mode. Cursor, editing and function keys and
// plain text go through libvterm's keyboard encoder; Enter, Tab,
// Backspace, Escape, Space and Ctrl with a character follow the terminal's
// own table, where libvterm's encoder gives other bytes (Ctrl+I, Ctrl+2,
// Shift+Enter, Ctrl+Backspace and the like).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct VTerm;

namespace terminal {

// One key event of the form `CSI code:shifted:base ; mods:event ; text u`,
// `CSI 1 ; mods:event X` (X one of A B C D E F H P Q R S) or
// `CSI n ; mods:event ~`.
struct KittyKey {
    uint32_t code = 0;        // the key's number (its final letter for the X form)
    uint8_t final = 'u';      // 'u', '~' or the letter
    uint32_t shifted = 0;     // the alternate keys, 0 when not sent
    uint32_t base = 0;
    uint8_t modifiers = 0;    // the protocol's bits: shift 1, alt 2, ctrl 4, super 8 ...
    uint8_t event = 1;        // 1 press, 2 repeat, 3 release
    uint32_t text[8] = {};
    int textLength = 0;
};

// Reads a key event from a token's bytes; false when they are not one.
bool parseKittyKey(const uint8_t* bytes, size_t length, KittyKey& key);

class LegacyKeyEncoder {
public:
    LegacyKeyEncoder();
    ~LegacyKeyEncoder();
    LegacyKeyEncoder(const LegacyKeyEncoder&) = delete;
    LegacyKeyEncoder& operator=(const LegacyKeyEncoder&) = delete;

    // The program's DECCKM (application cursor keys) and DECKPAM.
    void setModes(bool cursorKeys, bool keypad);

    // The bytes for the program: empty for releases, lone modifier and lock
    // keys; repeats as presses.
    std::string encode(const KittyKey& key);

    // libvterm's own encoding of a character with modifiers (for tests that
    // show where it differs from the terminal's).
    std::string vtermCharacter(uint32_t character, uint8_t modifiers);

private:
    std::string functionKey(int vtermKey, uint8_t modifiers);
    std::string readOutput();

    VTerm* vterm_;
    bool cursorKeys_ = false;
    bool keypad_ = false;
};

}  // namespace terminal
