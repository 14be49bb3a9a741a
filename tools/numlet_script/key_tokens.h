// The key tokens of a script: characters, key names, hex key codes and Pop.
#pragma once

#include <cstdint>

struct KeyToken {
    bool pop;        // "Pop": Num Lock off and on again, a new pop-up
    uint16_t code;   // the KeyCode otherwise
};

// Reads one whitespace-free token. False for a token that is none of: one
// printable ASCII character, a key name (Enter Ins Del Home End PgUp PgDn Esc
// Space), 0x followed by one to four hexadecimal digits, or Pop.
bool parseKeyToken(const char* token, KeyToken& out);
