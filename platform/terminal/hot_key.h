// The hot key: F1-F12 with Shift, Ctrl or Alt as the user chose, and Num
// Lock where the terminal reports it; its name for the banner and --help.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

// Modifier bits as the kitty keyboard protocol counts them.
constexpr uint8_t modShift = 1;
constexpr uint8_t modAlt = 2;
constexpr uint8_t modCtrl = 4;

struct HotKey {
    uint8_t function = 12;   // F1..F12; 0: none, Num Lock alone
    uint8_t modifiers = 0;   // modShift, modAlt, modCtrl held with it
    bool numLock = true;     // Num Lock too, where the terminal reports it
};

// "F12", "shift+F5", "ctrl+alt+f1", "numlock" (any case, '+' or '-'
// between the parts). False for any other text.
bool parseHotKey(const std::string& name, HotKey& key);

// The function key with its modifiers, as "Shift+F5"; "" for Num Lock alone.
std::string functionKeyName(const HotKey& key);

// The keys that pop the calculator up in this terminal, for the banner:
// "F12 or Num Lock", "F12", "Num Lock". Num Lock counts only where the
// terminal reports it; where it does not and Num Lock alone was chosen,
// F12 stands in (`effectiveHotKey`).
HotKey effectiveHotKey(const HotKey& chosen, bool numLockReported);
std::string activationKeys(const HotKey& key, bool numLockReported);

// The banner's second line for this terminal, with its blank line.
std::string loadedLine(const HotKey& key, bool numLockReported);

// A key token's function key (1..12, 0 none) and modifiers: whether it is
// the hot key. A release matches whatever modifiers it carries, so that the
// key is never left held when a modifier was let go first.
bool isHotFunctionKey(const HotKey& key, uint8_t function, uint8_t modifiers, bool release);

}  // namespace terminal
