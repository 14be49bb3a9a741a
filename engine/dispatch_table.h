// The key table of the main loop: one row per key code, one action per page.
#pragma once

#include "engine/calc_state.h"

using KeyAction = void (*)();

struct KeyRow {
    KeyCode code;
    KeyCode alias;       // a second key code for the same row, or 0
    KeyIndex flash;      // what flashKey receives before the action
    KeyAction onPage[3];
};

// The row for a key code, or nullptr for a key the calculator ignores.
const KeyRow* findKeyRow(KeyCode key);
