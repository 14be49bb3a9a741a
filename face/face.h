// The number-pad picture, its key labels and the key flash.
#pragma once

#include "engine/calc_state.h"

constexpr uint8_t windowWidth = 21;
constexpr uint8_t windowHeight = 16;

void drawFace();
void flashLabel(KeyIndex key);   // 2..17
