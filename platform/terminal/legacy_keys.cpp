// The kitty protocol's key events back to legacy bytes.
#include "platform/terminal/legacy_keys.h"

#include <vterm.h>

#include "platform/terminal/hot_key.h"
#include "platform/terminal/shadow_screen.h"

namespace terminal {
namespace {

// Turns one kitty protocol key event into the bytes a program reads when that protocol is off.
// parseKittyKey checks the shape of the token and fills a KittyKey. encode then folds keypad
// numbers onto their ordinary twins and tries cursor and function keys, C0 keys, plain text and
// Ctrl or Alt characters in that order, with a CSI u sequence as the last resort. The encoder
// holds a libvterm terminal of its own whose modes shape the cursor keys, so setModes must run
// before encode when the program has changed them.
constexpr uint8_t modLocks = 64 | 128;   // Caps Lock, Num Lock
constexpr uint8_t modOthers = 8 | 16 | 32;   // Super, Hyper, Meta

// The keypad's numbers in the kitty protocol, and the keys they stand for
// without it (the terminal sends them as their twins elsewhere).
constexpr uint32_t kpFirst = 57399, kpLast = 57427;
struct KeypadTwin {
    uint32_t code;
    uint8_t final;
};
// Indexed by code minus kpFirst, so the rows must stay in the protocol's number order: 57417 is
// row 18, {1, 'D'}, the left arrow. A missing row would compile and leave a zero entry at the end.
constexpr KeypadTwin keypadTwins[kpLast - kpFirst + 1] = {
    {'0', 'u'}, {'1', 'u'}, {'2', 'u'}, {'3', 'u'}, {'4', 'u'},   // KP_0 .. KP_4
    {'5', 'u'}, {'6', 'u'}, {'7', 'u'}, {'8', 'u'}, {'9', 'u'},   // KP_5 .. KP_9
    {'.', 'u'}, {'/', 'u'}, {'*', 'u'}, {'-', 'u'}, {'+', 'u'},   // DECIMAL DIVIDE MULTIPLY SUBTRACT ADD
    {13, 'u'}, {'=', 'u'}, {',', 'u'},                            // ENTER EQUAL SEPARATOR
    {1, 'D'}, {1, 'C'}, {1, 'A'}, {1, 'B'},                       // LEFT RIGHT UP DOWN
    {5, '~'}, {6, '~'}, {1, 'H'}, {1, 'F'},                       // PAGE_UP PAGE_DOWN HOME END
    {2, '~'}, {3, '~'}, {1, 'E'},                                 // INSERT DELETE BEGIN
};

// These keys report events of their own but type nothing. Their numbers also lie above 57344, so
// encode has to ask this before its CSI u fallback for high numbers, or a lone Shift would send
// bytes.
bool isModifierOrLockKey(uint32_t code) {
    return (code >= 57358 && code <= 57360) || (code >= 57441 && code <= 57454);
}

// Keys whose legacy form the terminal keeps with Ctrl, Alt and Shift.
bool isLegacyTextKey(uint32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    for (char k : std::string("`-=[]\\;',./"))
        if (c == uint32_t(uint8_t(k))) return true;
    return false;
}

// Ctrl with a character, as the terminal maps it; the character itself
// where Ctrl leaves it alone.
uint8_t ctrlByte(uint32_t c) {
    if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 1);
    switch (c) {
        case ' ': case '2': case '@': return 0;
        case '3': case '[': return 27;
        case '4': case '\\': return 28;
        case '5': case ']': return 29;
        case '6': case '^': case '~': return 30;
        case '7': case '/': case '_': return 31;
        case '8': case '?': return 127;
        // Ctrl+1, Ctrl+9 or Ctrl+= send the plain character. The cast loses nothing, since encode
        // comes here only with ASCII keys.
        default: return uint8_t(c);
    }
}

// US-layout Shift for when the terminal sent no shifted key.
uint32_t usShifted(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    const std::string plain = "1234567890-=[]\\;',./`", shifted = "!@#$%^&*()_+{}|:\"<>?~";
    const size_t at = plain.find(char(c));
    // The search sees only the low byte, so U+0131 would match '1'; the test against 7Fh hands
    // such characters back unchanged. The two strings pair up by position and must keep equal
    // lengths.
    return at == std::string::npos || c > 0x7F ? c : uint32_t(uint8_t(shifted[at]));
}

std::string csiU(uint32_t code, uint8_t modifiers) {
    std::string out = "\x1b[" + std::to_string(code);
    // On the wire the modifiers are sent as their bits plus one, and left out when none is held:
    // Ctrl+Shift+A (bits 5) gives ESC [ 97;6u.
    if (modifiers != 0) out += ";" + std::to_string(modifiers + 1);
    return out + "u";
}

// Only Shift, Alt and Ctrl have a libvterm counterpart; the other bits are dropped here.
VTermModifier vtermModifiers(uint8_t modifiers) {
    int mod = VTERM_MOD_NONE;
    if (modifiers & modShift) mod |= VTERM_MOD_SHIFT;
    if (modifiers & modAlt) mod |= VTERM_MOD_ALT;
    if (modifiers & modCtrl) mod |= VTERM_MOD_CTRL;
    return VTermModifier(mod);
}

// Enter, Tab, Backspace, Escape and Space: the terminal's C0 table.
std::string controlKey(uint32_t code, uint8_t modifiers) {
    const bool alt = modifiers & modAlt, ctrl = modifiers & modCtrl, shift = modifiers & modShift;
    std::string out = alt ? "\x1b" : "";
    switch (code) {
        case 13: return out + "\r";
        case 27: return out + "\x1b";
        case 127: return out + (ctrl ? "\x08" : "\x7f");
        case 9: return out + (shift && !ctrl ? "\x1b[Z" : "\t");
        // Ctrl+Space is a real NUL byte. It needs the counted constructor, because a "\0" literal
        // would convert to an empty string.
        case ' ': return out + (ctrl ? std::string(1, '\0') : " ");
        default: return "";
    }
}

bool isControlKey(uint32_t code) { return code == 13 || code == 27 || code == 127 || code == 9 || code == ' '; }

}  // namespace

// Splits the token into up to three fields at ';', each with up to eight parts at ':'. A part left
// out stays 0, and a foreign byte or too many parts rejects the whole token. The key is
// overwritten once the final byte is accepted, so its contents mean nothing after a false return.
bool parseKittyKey(const uint8_t* bytes, size_t length, KittyKey& key) {
    if (length < 3 || bytes[0] != 0x1B || bytes[1] != '[') return false;
    const uint8_t final = bytes[length - 1];
    const bool letter = final == 'A' || final == 'B' || final == 'C' || final == 'D' || final == 'E' ||
                        final == 'F' || final == 'H' || final == 'P' || final == 'Q' || final == 'R' || final == 'S';
    if (final != 'u' && final != '~' && !letter) return false;
    key = KittyKey{};
    key.final = final;
    uint32_t fields[3][8] = {};
    int counts[3] = {1, 1, 1};
    int field = 0, sub = 0;
    bool any = false;
    for (size_t i = 2; i + 1 < length; ++i) {
        const uint8_t c = bytes[i];
        if (c >= '0' && c <= '9') {
            uint32_t& v = fields[field][sub];
            // Checked before the digit is added, so the value stays below about 100 million and
            // cannot overflow 32 bits.
            if (v > 10000000u) return false;
            v = v * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            if (++field > 2) return false;
            sub = 0;
        } else if (c == ':') {
            if (++sub > 7) return false;
            counts[field] = sub + 1;
        } else {
            return false;
        }
    }
    // A bare ESC [ A has no digits and counts as key 1; a letter form with another number, such as
    // a cursor report ESC [ 24;80R, is refused.
    key.code = letter ? (any ? fields[0][0] : 1) : fields[0][0];
    if (letter && key.code != 1) return false;
    key.shifted = fields[0][1];
    key.base = fields[0][2];
    // Undoes the protocol's plus one: 5 means bits 4, Ctrl. A missing field reads as no modifiers.
    const uint32_t mods = fields[1][0] > 0 ? fields[1][0] - 1 : 0;
    if (mods > 255) return false;
    key.modifiers = uint8_t(mods);
    // A missing or unknown event type counts as a press.
    key.event = fields[1][1] >= 1 && fields[1][1] <= 3 ? uint8_t(fields[1][1]) : 1;
    if (field == 2) {
        for (int i = 0; i < counts[2]; ++i)
            if (fields[2][i] != 0) key.text[key.textLength++] = fields[2][i];
    }
    return true;
}

LegacyKeyEncoder::LegacyKeyEncoder() : vterm_(vterm_new(25, 80)) {
    vterm_set_utf8(vterm_, 1);
    // The hard reset leaves cursor-key and keypad modes off, which is what cursorKeys_ and keypad_
    // start with.
    vterm_state_reset(vterm_obtain_state(vterm_), 1);
}

LegacyKeyEncoder::~LegacyKeyEncoder() { vterm_free(vterm_); }

// libvterm learns its modes by reading a program's escape sequences, so they are written to it as
// input. Only changes are written, with the two flags remembering what it was last told.
void LegacyKeyEncoder::setModes(bool cursorKeys, bool keypad) {
    if (cursorKeys != cursorKeys_) vterm_input_write(vterm_, cursorKeys ? "\x1b[?1h" : "\x1b[?1l", 5);
    if (keypad != keypad_) vterm_input_write(vterm_, keypad ? "\x1b=" : "\x1b>", 2);
    cursorKeys_ = cursorKeys;
    keypad_ = keypad;
}

// Reads until nothing is left, so that no bytes of one key turn up in front of the next.
std::string LegacyKeyEncoder::readOutput() {
    char buffer[64];
    std::string out;
    for (size_t n; (n = vterm_output_read(vterm_, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
}

std::string LegacyKeyEncoder::functionKey(int vtermKey, uint8_t modifiers) {
    vterm_keyboard_key(vterm_, VTermKey(vtermKey), vtermModifiers(modifiers));
    return readOutput();
}

std::string LegacyKeyEncoder::vtermCharacter(uint32_t character, uint8_t modifiers) {
    vterm_keyboard_unichar(vterm_, character, vtermModifiers(modifiers));
    return readOutput();
}

std::string LegacyKeyEncoder::encode(const KittyKey& event) {
    if (event.event == 3) return "";
    KittyKey key = event;
    // With Num Lock on each event carries its bit; left in, it would make plain keys look modified
    // and miss the text branch below.
    const uint8_t mods = key.modifiers & uint8_t(~modLocks);
    if (key.final == 'u' && key.code >= kpFirst && key.code <= kpLast) {
        const KeypadTwin& twin = keypadTwins[key.code - kpFirst];
        key.code = twin.code;
        key.final = twin.final;
    }
    if (key.final == '~') {
        switch (key.code) {
            case 2: return functionKey(VTERM_KEY_INS, mods);
            case 3: return functionKey(VTERM_KEY_DEL, mods);
            case 5: return functionKey(VTERM_KEY_PAGEUP, mods);
            case 6: return functionKey(VTERM_KEY_PAGEDOWN, mods);
            case 7: return functionKey(VTERM_KEY_HOME, mods);
            case 8: return functionKey(VTERM_KEY_END, mods);
            default: break;
        }
        // The numbers skip 16 and 22, hence a table: 15 is F5 and 17 is F6.
        constexpr uint32_t fNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
        for (int i = 0; i < 12; ++i)
            if (fNumbers[i] == key.code) return functionKey(VTERM_KEY_FUNCTION(i + 1), mods);
        std::string out = "\x1b[" + std::to_string(key.code);   // Menu and the like
        if (mods != 0) out += ";" + std::to_string(mods + 1);
        return out + "~";
    }
    switch (key.final) {
        case 'A': return functionKey(VTERM_KEY_UP, mods);
        case 'B': return functionKey(VTERM_KEY_DOWN, mods);
        case 'C': return functionKey(VTERM_KEY_RIGHT, mods);
        case 'D': return functionKey(VTERM_KEY_LEFT, mods);
        case 'H': return functionKey(VTERM_KEY_HOME, mods);
        case 'F': return functionKey(VTERM_KEY_END, mods);
        case 'P': case 'Q': case 'R': case 'S': return functionKey(VTERM_KEY_FUNCTION(key.final - 'P' + 1), mods);
        case 'E': return mods == 0 ? "\x1b[E" : "\x1b[1;" + std::to_string(mods + 1) + "E";
        default: break;
    }
    if (isModifierOrLockKey(key.code)) return "";
    if (key.code >= 57344) return csiU(key.code, mods);   // no legacy form: F13 up, media keys
    // Ctrl, Alt and Shift all together, or Super, Hyper or Meta, have no C0 form here and go on to
    // CSI u: Ctrl+Alt+Shift+Enter is ESC [ 13;8u.
    if (isControlKey(key.code) && (mods & modOthers) == 0 && mods != (modShift | modAlt | modCtrl))
        return controlKey(key.code, mods);
    if ((mods & uint8_t(~modShift)) == 0) {
        // Text: what the key typed, as the terminal reported it.
        std::string out;
        // Reported text wins over the key number, since it already reflects the user's layout; it
        // may also come with key number 0.
        if (key.textLength > 0) {
            for (int i = 0; i < key.textLength; ++i) appendUtf8(out, char32_t(key.text[i]));
            return out;
        }
        const uint32_t c = mods & modShift ? (key.shifted != 0 ? key.shifted : usShifted(key.code)) : key.code;
        // Shift is already in the character, so no modifiers are passed on.
        return key.code == 0 ? "" : vtermCharacter(c, 0);
    }
    const bool alt = mods & modAlt, ctrl = mods & modCtrl, shift = mods & modShift;
    // Ctrl+Shift is kept out because a control byte cannot show the Shift. Alt puts ESC in front:
    // Alt+Shift+A sends ESC A, Alt+Ctrl+A sends ESC 01h.
    if (isLegacyTextKey(key.code) && (mods & modOthers) == 0 && !(ctrl && shift)) {
        std::string out = alt ? "\x1b" : "";
        if (ctrl) return out + char(ctrlByte(key.code));
        const uint32_t c = shift ? (key.shifted != 0 ? key.shifted : usShifted(key.code)) : key.code;
        appendUtf8(out, char32_t(c));
        return out;
    }
    return csiU(key.code, mods);
}

}  // namespace terminal
