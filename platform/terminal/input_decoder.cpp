// Tokenizes terminal input: CSI, SS3 and kitty key forms, mouse reports,
// bracketed pastes, query answers, UTF-8 and garbage, across split reads.
#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <cstring>

namespace terminal {
namespace {

constexpr uint8_t esc = 0x1B;
constexpr char pasteEndMarker[] = "\x1b[201~";
constexpr size_t pasteEndLength = sizeof pasteEndMarker - 1;

// Numbers of a CSI parameter string: up to four fields separated by ';',
// each with up to three sub-fields separated by ':'. Missing ones are 0.
struct CsiParameters {
    uint8_t prefix = 0;   // '?', '<', '>' or '=' before the first digit
    uint32_t field[4][3] = {};
    int fieldCount = 0;
    bool intermediates = false;
    bool empty = true;
};

CsiParameters parseParameters(const uint8_t* p, size_t n) {
    CsiParameters out;
    size_t i = 0;
    if (i < n && (p[i] == '?' || p[i] == '<' || p[i] == '>' || p[i] == '=')) out.prefix = p[i++];
    int f = 0, sub = 0;
    for (; i < n; ++i) {
        const uint8_t c = p[i];
        out.empty = false;
        if (c >= '0' && c <= '9') {
            if (f < 4 && sub < 3) {
                uint32_t& v = out.field[f][sub];
                if (v < 100000000u) v = v * 10 + (c - '0');
            }
            if (out.fieldCount < f + 1) out.fieldCount = f + 1;
        } else if (c == ';') {
            ++f;
            sub = 0;
        } else if (c == ':') {
            ++sub;
        } else if (c >= 0x20 && c <= 0x2F) {
            out.intermediates = true;
        }
    }
    return out;
}

// The modifier field `m[:event]` of the key forms.
void applyModifiers(Token& token, const uint32_t field[3]) {
    const uint32_t mods = field[0] > 0 ? field[0] - 1 : 0;
    if (mods & 1) token.key.shift = true;
    token.modified = (mods & 0x3E) != 0;   // Alt, Ctrl, Super, Hyper, Meta
    token.modifiers = uint8_t(mods & 0x3F);   // Caps Lock and Num Lock left out
    switch (field[1]) {
        case 2: token.action = KeyAction::repeat; break;
        case 3: token.action = KeyAction::release; break;
        default: token.action = KeyAction::press; break;
    }
}

void makeKey(Token& token, PcKey key) {
    token.kind = TokenKind::key;
    token.key = key;
}

// F1..F12 by the number of their `CSI n ~` form; 0 for other numbers.
uint8_t functionForTildeNumber(uint32_t number) {
    constexpr uint8_t numbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (uint8_t i = 0; i < sizeof numbers; ++i)
        if (numbers[i] == number) return uint8_t(i + 1);
    return 0;
}

void makeFunctionKey(Token& token, uint8_t function) {
    makeKey(token, {});
    token.function = function;
}

void classifyCsi(Token& token, const uint8_t* params, size_t n, uint8_t final) {
    const CsiParameters p = parseParameters(params, n);
    token.kind = TokenKind::other;
    if (p.prefix == '?') {
        if (final == 'u') token.kind = TokenKind::kittyFlags;
        if (final == 'c') token.kind = TokenKind::deviceAttributes;
        if (final == 'y' && p.intermediates && p.fieldCount == 2) {
            token.kind = TokenKind::modeReport;
            token.values[0] = p.field[0][0];
            token.values[1] = p.field[1][0];
        }
        return;
    }
    if (p.prefix == '>') {
        if (final == 'c' && !p.intermediates) {
            token.kind = TokenKind::secondaryAttributes;
            for (int i = 0; i < 3; ++i) token.values[i] = p.field[i][0];
        }
        return;
    }
    if (p.prefix == '<') {
        if (final == 'M' || final == 'm') token.kind = TokenKind::mouse;
        return;
    }
    if (p.prefix != 0 || p.intermediates) return;
    const uint32_t first = p.field[0][0];
    switch (final) {
        case 'M':
            token.kind = TokenKind::mouse;   // urxvt's decimal form
            return;
        case 'R':
            // F3 in kitty's forms (its release is CSI 1;1:3R); a cursor
            // position answer never has an event type.
            if (p.empty || (p.fieldCount == 2 && first == 1 && p.field[1][1] != 0)) {
                makeFunctionKey(token, 3);
                applyModifiers(token, p.field[1]);
            } else if (p.fieldCount == 2) {
                token.kind = TokenKind::cursorPosition;
                token.row = first;
                token.column = p.field[1][0];
            }
            return;
        case 'I': case 'O':
            if (p.empty) token.kind = TokenKind::focus;
            return;
        case '~':
            if (first == 200 || first == 201) {
                token.kind = TokenKind::paste;
                return;
            }
            if (const uint8_t function = functionForTildeNumber(first)) {
                makeFunctionKey(token, function);
                applyModifiers(token, p.field[1]);
            } else if (PcKey key = keyForTildeNumber(first); key.scan != 0) {
                makeKey(token, key);
                applyModifiers(token, p.field[1]);
            }
            return;
        case '^': case '@':   // rxvt's Ctrl and Ctrl+Shift forms
            if (const uint8_t function = functionForTildeNumber(first); function != 0 && p.fieldCount == 1) {
                makeFunctionKey(token, function);
                token.modifiers = final == '^' ? modCtrl : uint8_t(modCtrl | modShift);
                token.modified = true;
            }
            return;
        case 'P': case 'Q': case 'S':   // F1, F2, F4 (F3's 'R' is the cursor answer's)
            if (p.fieldCount <= 2 && first <= 1) {
                makeFunctionKey(token, uint8_t(final == 'S' ? 4 : final - 'P' + 1));
                applyModifiers(token, p.field[1]);
            }
            return;
        case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': case 'E':
            if (p.fieldCount <= 2 && first <= 1) {
                makeKey(token, keyForCursorFinal(final));
                applyModifiers(token, p.field[1]);
            }
            return;
        case 'u': {
            const PcKey key = keyForKittyNumber(first);
            makeKey(token, key);
            applyModifiers(token, p.field[1]);
            if (key.shift) token.key.shift = true;
            return;
        }
        default:
            return;
    }
}

// ESC and one of these opens a control string: DCS, OSC, SOS, PM, APC.
bool opensString(uint8_t c) { return c == 'P' || c == ']' || c == 'X' || c == '^' || c == '_'; }

size_t utf8Length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void InputDecoder::feed(const uint8_t* data, size_t count) {
    compact();
    buffer_.append(reinterpret_cast<const char*>(data), count);
    expired_ = false;
}

void InputDecoder::compact() {
    if (read_ == 0) return;
    buffer_.erase(0, read_);
    read_ = 0;
}

void InputDecoder::take(Token& token, size_t count) {
    if (count > maxTokenBytes) count = maxTokenBytes;
    std::memcpy(token.bytes, buffer_.data() + read_, count);
    token.length = uint8_t(count);
    read_ += count;
}

bool InputDecoder::next(Token& token) {
    if (read_ >= buffer_.size()) {
        expired_ = false;
        return false;
    }
    token = Token{};
    if (scanToken(token) == Scan::complete) {
        markHotKey(token);
        return true;
    }
    if (!expired_) return false;
    // Nothing more came: the held bytes stand as they are.
    expired_ = false;
    token = Token{};
    const size_t held = buffer_.size() - read_;
    if (!inString_ && !inPaste_ && held >= 2 && uint8_t(buffer_[read_]) == esc &&
        opensString(uint8_t(buffer_[read_ + 1]))) {
        // No string came after all: Alt with that character, and what
        // follows stands on its own.
        token.modified = true;
        take(token, 2);
        expired_ = true;
        return true;
    }
    if (inString_) {
        token.kind = TokenKind::controlString;
        inString_ = false;
    } else if (inPaste_) {
        token.kind = TokenKind::paste;
    } else if (held == 1 && uint8_t(buffer_[read_]) == esc) {
        makeKey(token, {0x01, false, false});   // the Escape key
    }
    take(token, held);
    return true;
}

void InputDecoder::markHotKey(Token& token) const {
    if (token.kind != TokenKind::key) return;
    const bool release = token.action == KeyAction::release;
    if (token.key.scan == scanNumLock && !token.key.extended) token.hotKey = hotKey_.numLock;
    else token.hotKey = isHotFunctionKey(hotKey_, token.function, token.modifiers, release);
}

InputDecoder::Scan InputDecoder::scanToken(Token& token) {
    if (inPaste_) return scanPaste(token);
    if (inString_) return scanString(token);
    const uint8_t c = uint8_t(buffer_[read_]);
    if (c == esc) return scanEscape(token);
    if (c >= 0x80) return scanUtf8(token);
    switch (c) {
        case 0x0D: makeKey(token, {0x1C, false, false}); break;   // Enter
        case 0x09: makeKey(token, {0x0F, false, false}); break;   // Tab
        case 0x08: case 0x7F: makeKey(token, {0x0E, false, false}); break;   // Backspace
        default:
            if (c >= 0x20) makeKey(token, keyForCharacter(c));
            else token.modified = true;   // Ctrl+letter and other controls
            break;
    }
    take(token, 1);
    return Scan::complete;
}

InputDecoder::Scan InputDecoder::scanEscape(Token& token) {
    if (read_ + 1 >= buffer_.size()) return Scan::incomplete;
    const uint8_t c = uint8_t(buffer_[read_ + 1]);
    if (c == '[') return scanCsi(token);
    if (opensString(c)) return scanString(token);
    if (c == 'O') {
        if (read_ + 2 >= buffer_.size()) return Scan::incomplete;
        const uint8_t final = uint8_t(buffer_[read_ + 2]);
        if (final < 0x20 || final > 0x7E) {
            take(token, 2);   // Alt+O, then whatever follows on its own
            token.modified = true;
            return Scan::complete;
        }
        if (final >= 'P' && final <= 'S') makeFunctionKey(token, uint8_t(final - 'P' + 1));
        else makeKey(token, keyForKeypadFinal(final));
        take(token, 3);
        return Scan::complete;
    }
    if (c >= 0x20 && c <= 0x7E) {
        token.modified = true;   // Alt+character
        take(token, 2);
        return Scan::complete;
    }
    makeKey(token, {0x01, false, false});   // Escape, then the next byte alone
    take(token, 1);
    return Scan::complete;
}

InputDecoder::Scan InputDecoder::scanCsi(Token& token) {
    const size_t start = read_ + 2;
    const size_t size = buffer_.size();
    if (start < size && buffer_[start] == 'M') {   // X10 mouse: three raw bytes follow
        if (start + 4 > size) return Scan::incomplete;
        token.kind = TokenKind::mouse;
        take(token, 6);
        return Scan::complete;
    }
    for (size_t p = start; p < size; ++p) {
        const uint8_t c = uint8_t(buffer_[p]);
        if (c >= 0x40 && c <= 0x7E) {
            classifyCsi(token, reinterpret_cast<const uint8_t*>(buffer_.data()) + start, p - start, c);
            take(token, p + 1 - read_);
            if (token.kind == TokenKind::paste && token.length == 6 && token.bytes[4] == '0')
                inPaste_ = true;   // CSI 200 ~
            return Scan::complete;
        }
        if (c < 0x20 || c > 0x3F || p + 1 - read_ >= maxTokenBytes) {
            take(token, p - read_ > 0 ? p - read_ : 1);   // a broken or endless sequence
            return Scan::complete;
        }
    }
    return Scan::incomplete;
}

InputDecoder::Scan InputDecoder::scanPaste(Token& token) {
    token.kind = TokenKind::paste;
    const size_t found = buffer_.find(pasteEndMarker, read_);
    if (found == read_) {
        take(token, pasteEndLength);
        inPaste_ = false;
        return Scan::complete;
    }
    size_t end = found == std::string::npos ? buffer_.size() : found;
    if (found == std::string::npos) {
        // Hold back a tail that may be the start of the end marker.
        for (size_t keep = pasteEndLength - 1; keep > 0; --keep) {
            if (end - read_ >= keep && buffer_.compare(end - keep, keep, pasteEndMarker, keep) == 0) {
                end -= keep;
                break;
            }
        }
    }
    if (end == read_) return Scan::incomplete;
    take(token, end - read_);
    return Scan::complete;
}

// A control string up to its ST (ESC \) or BEL; an ESC that starts
// anything else ends the string there, as terminals do. A string longer
// than a token goes on in the next ones.
InputDecoder::Scan InputDecoder::scanString(Token& token) {
    constexpr size_t none = std::string::npos;
    const bool continued = inString_;
    const size_t size = buffer_.size();
    const size_t limit = std::min(size, read_ + maxTokenBytes);
    size_t end = none;
    for (size_t p = continued ? read_ : read_ + 2; p < limit && end == none; ++p) {
        const uint8_t c = uint8_t(buffer_[p]);
        if (c == 0x07) {
            end = p + 1;
        } else if (c == esc) {
            if (p + 1 >= size) return Scan::incomplete;
            end = buffer_[p + 1] == '\\' ? p + 2 : p;
        }
    }
    if (end == read_) {   // a continued string cut off by a new sequence
        inString_ = false;
        return scanToken(token);
    }
    if (end != none && end > read_ + maxTokenBytes) {
        end -= 2;   // the ST goes whole into the next token
        inString_ = true;
    } else if (end == none) {
        if (size < read_ + maxTokenBytes) return Scan::incomplete;
        end = read_ + maxTokenBytes;
        inString_ = true;
    } else {
        inString_ = false;
    }
    token.kind = TokenKind::controlString;
    if (!continued && !inString_ && buffer_.compare(read_, 4, "\x1bP>|") == 0) token.kind = TokenKind::terminalVersion;
    take(token, end - read_);
    return Scan::complete;
}

InputDecoder::Scan InputDecoder::scanUtf8(Token& token) {
    token.kind = TokenKind::text;
    const size_t length = utf8Length(uint8_t(buffer_[read_]));
    if (length == 0) {
        token.kind = TokenKind::other;
        take(token, 1);
        return Scan::complete;
    }
    for (size_t i = 1; i < length; ++i) {
        if (read_ + i >= buffer_.size()) return Scan::incomplete;
        if ((uint8_t(buffer_[read_ + i]) & 0xC0) != 0x80) {
            token.kind = TokenKind::other;   // cut short: the lead byte alone
            take(token, i);
            return Scan::complete;
        }
    }
    take(token, length);
    return Scan::complete;
}

}  // namespace terminal
