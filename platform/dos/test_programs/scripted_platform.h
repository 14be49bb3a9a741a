// The scripted platform of the corpus runner: keys from a script instead of
// the BIOS, Num Lock on until the script's keys are taken, no waiting and no
// sound. Video memory and the cursor are the PC's own (pc_video.cpp).
#pragma once

#include <cstdint>

namespace scripted {

constexpr unsigned maxKeys = 256;

// Starts a pop-up's keys: Num Lock reads on until they are all taken.
void load(const uint16_t* keys, unsigned count);

// The display field as it was when Num Lock was last found off with the
// window up: 17 characters of window row 2 from window column 2.
const char* lastDisplay();
void clearDisplay();

// Set when the calculator waited for a key the script does not hold.
bool starved();

// Every display the calculator showed when it took a key (one entry per
// change, 17 characters each, at most maxTrail), from the last clearDisplay.
constexpr unsigned maxTrail = 64;
const char* trail();        // the entries, one after another
unsigned trailLength();     // number of entries

}  // namespace scripted
