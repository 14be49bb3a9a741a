// Script tokens to key codes.
#include "tools/numlet_script/key_tokens.h"

#include <cstring>

namespace {

struct NamedKey {
    const char* name;
    uint16_t code;
};

const NamedKey namedKeys[] = {
    {"Enter", 0x0D},   // character code of both Enter keys
    {"Ins", 0x5200},   // scan code only: grey Insert
    {"Del", 0x5300},   // grey Delete
    {"Home", 0x4700},  // grey Home
    {"End", 0x4F00},   // grey End
    {"PgUp", 0x4900},  // grey Page Up
    {"PgDn", 0x5100},  // grey Page Down
    {"Esc", 0x1B},     // character code of Escape
    {"Space", 0x20},   // a blank cannot be a token of its own
};

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHexCode(const char* digits, uint16_t& code) {
    const size_t length = std::strlen(digits);
    if (length == 0 || length > 4) return false;
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        const int d = hexDigitValue(digits[i]);
        if (d < 0) return false;
        value = value * 16 + uint32_t(d);
    }
    code = uint16_t(value);
    return true;
}

}  // namespace

bool parseKeyToken(const char* token, KeyToken& out) {
    out = {false, 0};
    const size_t length = std::strlen(token);
    if (length == 1) {
        const unsigned char c = static_cast<unsigned char>(token[0]);
        if (c < 0x21 || c > 0x7E) return false;
        out.code = c;
        return true;
    }
    if (std::strcmp(token, "Pop") == 0) {
        out.pop = true;
        return true;
    }
    for (const NamedKey& key : namedKeys) {
        if (std::strcmp(token, key.name) == 0) {
            out.code = key.code;
            return true;
        }
    }
    if (token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) return parseHexCode(token + 2, out.code);
    return false;
}
