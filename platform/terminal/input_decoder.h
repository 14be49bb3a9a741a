// Terminal input to tokens: keys in their legacy and kitty-protocol forms,
// mouse reports, pastes, focus events and answers to queries (control
// strings among them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal/hot_key.h"
#include "platform/terminal/key_tables.h"

namespace terminal {

enum class TokenKind : uint8_t {
    key,          // a key press, repeat or release (`key` says which PC key)
    text,         // a character that is no PC key (UTF-8 beyond ASCII)
    mouse,        // X10, SGR or urxvt mouse report
    paste,        // bracketed paste: start marker, content or end marker
    focus,        // focus in / out
    kittyFlags,   // answer to the kitty protocol query `CSI ? u`
    deviceAttributes,  // answer to `CSI c`
    cursorPosition,    // answer to `CSI 6 n`: `CSI row ; column R`
    secondaryAttributes,   // answer to `CSI > c`: `CSI > kind ; version ; x c`
    modeReport,        // answer to DECRQM `CSI ? mode $ p`: `CSI ? mode ; state $ y`
    terminalVersion,   // answer to XTVERSION `CSI > 0 q`: `DCS > | name ST`
    controlString,     // another DCS, OSC, APC, PM or SOS string (answers to queries)
    other,        // anything else: unknown sequences, control bytes, garbage
};

enum class KeyAction : uint8_t { press, repeat, release };

// Longest token; a longer sequence is cut into tokens of this size.
constexpr size_t maxTokenBytes = 64;

struct Token {
    TokenKind kind = TokenKind::other;
    PcKey key;                     // for keys; scan 0 when the key has no PC twin
    KeyAction action = KeyAction::press;
    bool hotKey = false;           // the hot key (F12, or as chosen) or Num Lock
    bool modified = false;         // Ctrl, Alt or another modifier besides Shift
    uint8_t function = 0;          // F1..F12, whatever the form; 0 none
    uint8_t modifiers = 0;         // shift 1, alt 2, ctrl 4, super 8 ... (no locks)
    uint32_t row = 0, column = 0;  // of a cursor position answer, 1-based
    uint32_t values[3] = {};       // the numbers of a secondaryAttributes or modeReport answer
    uint8_t length = 0;            // the raw bytes, exactly as they came
    uint8_t bytes[maxTokenBytes];

    std::string raw() const { return std::string(reinterpret_cast<const char*>(bytes), length); }
};

// Splits the byte stream into tokens. Bytes may arrive in any pieces; a
// sequence cut off by a read waits for the rest, or for expire() when no
// more comes. Every byte ends up in exactly one token, in order, so the
// tokens' raw bytes put together are the input unchanged.
class InputDecoder {
public:
    void feed(const uint8_t* data, size_t count);
    void feed(const std::string& data) { feed(reinterpret_cast<const uint8_t*>(data.data()), data.size()); }

    // The next complete token; false when none is complete yet.
    bool next(Token& token);

    // Bytes that are held because they may be the start of a sequence.
    bool holdingPartial() const { return read_ < buffer_.size(); }

    // No more bytes came in time: what is held is complete as it stands
    // (a lone ESC is the Escape key).
    void expire() { expired_ = true; }

    bool inPaste() const { return inPaste_; }
    bool inString() const { return inString_; }

    // Which keys are the hot key (F12 and Num Lock unless told otherwise).
    void setHotKey(const HotKey& key) { hotKey_ = key; }

private:
    enum class Scan { complete, incomplete };
    Scan scanToken(Token& token);
    Scan scanEscape(Token& token);
    Scan scanCsi(Token& token);
    Scan scanPaste(Token& token);
    Scan scanString(Token& token);
    Scan scanUtf8(Token& token);
    void take(Token& token, size_t count);
    void markHotKey(Token& token) const;
    void compact();

    std::string buffer_;
    size_t read_ = 0;
    bool expired_ = false;
    bool inPaste_ = false;
    bool inString_ = false;   // inside a control string longer than a token
    HotKey hotKey_;
};

}  // namespace terminal
