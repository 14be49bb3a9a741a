// The hot key's names, parsing and matching.
#include "platform/terminal/hot_key.h"

#include <cctype>

namespace terminal {
namespace {

// Reads a hot key's name into a HotKey, writes it back out for the banner, and matches key events
// against it. parseHotKey lowers the text, splits it at '+' or '-', and gives each part to
// parseModifier except the last, which parseFunction must accept. For display, effectiveHotKey
// first settles what works in this terminal, and the banner texts are built from that.
std::string lowered(const std::string& text) {
    std::string out;
    for (char c : text) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Refuses a modifier already present, so "ctrl+control+f1" fails, as does an empty part.
bool parseModifier(const std::string& part, uint8_t& modifiers) {
    uint8_t bit = 0;
    if (part == "shift") bit = modShift;
    else if (part == "ctrl" || part == "control") bit = modCtrl;
    else if (part == "alt" || part == "meta") bit = modAlt;
    if (bit == 0 || (modifiers & bit) != 0) return false;
    modifiers |= bit;
    return true;
}

bool parseFunction(const std::string& part, uint8_t& function) {
    if (part.size() < 2 || part.size() > 3 || part[0] != 'f') return false;
    int n = 0;
    for (size_t i = 1; i < part.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(part[i]))) return false;
        n = n * 10 + (part[i] - '0');
    }
    // The leading zero test refuses "f0" and "f05"; the range test refuses "f13" to "f99".
    if (part[1] == '0' || n < 1 || n > 12) return false;
    function = uint8_t(n);
    return true;
}

}  // namespace

bool parseHotKey(const std::string& name, HotKey& key) {
    const std::string text = lowered(name);
    // Compared whole before any splitting, because the '-' in "num-lock" would otherwise cut it in
    // two.
    if (text == "numlock" || text == "num-lock" || text == "num_lock") {
        key = HotKey{0, 0, true};
        return true;
    }
    // Built in a local, so key keeps its old value when a later part fails. "ctrl+alt+F1" gathers
    // 4 | 2 = 6 as modifiers, then function 1.
    HotKey parsed{0, 0, true};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("+-", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            if (!parseFunction(part, parsed.function)) return false;
            key = parsed;
            return true;
        }
        if (!parseModifier(part, parsed.modifiers)) return false;
        start = end + 1;
    }
}

std::string functionKeyName(const HotKey& key) {
    if (key.function == 0) return "";
    std::string out;
    if (key.modifiers & modCtrl) out += "Ctrl+";
    if (key.modifiers & modAlt) out += "Alt+";
    if (key.modifiers & modShift) out += "Shift+";
    return out + "F" + std::to_string(key.function);
}

HotKey effectiveHotKey(const HotKey& chosen, bool numLockReported) {
    HotKey key = chosen;
    key.numLock = chosen.numLock && numLockReported;
    // Without this, Num Lock alone in a terminal that doesn't report it would leave no key at all.
    if (key.function == 0 && !key.numLock) key = HotKey{12, 0, false};
    return key;
}

std::string activationKeys(const HotKey& chosen, bool numLockReported) {
    const HotKey key = effectiveHotKey(chosen, numLockReported);
    const std::string function = functionKeyName(key);
    if (!key.numLock) return function;
    return function.empty() ? "Num Lock" : function + " or Num Lock";
}

std::string loadedLine(const HotKey& key, bool numLockReported) {
    return "Numlet is loaded. Press " + activationKeys(key, numLockReported) + " to activate.\n\n";
}

bool isHotFunctionKey(const HotKey& key, uint8_t function, uint8_t modifiers, bool release) {
    // A function of 0 must not match, or Num Lock alone would take every key that is no function
    // key.
    if (key.function == 0 || function != key.function) return false;
    // Other modifier bits are masked off. With shift+F5, a press of F5 needs exactly Shift, while
    // its release matches even with Shift already up.
    return release || (modifiers & (modShift | modAlt | modCtrl)) == key.modifiers;
}

}  // namespace terminal
