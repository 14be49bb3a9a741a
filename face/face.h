// The number-pad picture, its key labels and the key flash.
#pragma once

#include "engine/calc_state.h"

constexpr uint8_t windowWidth = 21;
constexpr uint8_t windowHeight = 16;

// Draws the whole window at (windowCol, windowRow) for the current page,
// hexMode and angleMode, shows X in its display field (showX), then writes
// the labels of the two tall keys. Saves nothing of what lies beneath.
void drawFace();

// Shows that a key was taken: its label in reverse video for 250 ms, then
// normal again (only attributes change to the eye). Uses the page and modes
// current now. Keys outside 2..17 have no label to flash: nothing happens.
void flashLabel(KeyIndex key);
