// The face's data: the three page pictures, the key labels and their places.
#pragma once

#include <cstdint>

#include "engine/calc_state.h"
#include "face/face.h"

constexpr int pageCount = 3;
constexpr int keyCount = 18;          // KeyIndex 0..17
constexpr int tallEnter = 0;          // first index of tallLabels
constexpr int tallPlus = 1;

// One picture per Page: windowHeight lines of exactly windowWidth CP437
// characters each.
extern const char faceTemplates[pageCount][windowHeight][windowWidth + 1];

// Label of each KeyIndex on each Page: the inside of its key (3 characters,
// 7 for '0'); empty for 0 (no key), 5 ('+') and 16 (Enter).
extern const char* const keyLabels[keyCount][pageCount];
// Column and row offset inside the window of each label's first character;
// for '+' (rows 7 to 9) and Enter (rows 11 to 13), of their top line.
extern const uint8_t keyColumn[keyCount];
extern const uint8_t keyRow[keyCount];

// [tall key][page][mode][line]: the letters written down the Enter key
// (mode = angleMode) and the '+' key (mode = hexMode), 3 characters a line.
extern const char tallLabels[2][pageCount][2][3][4];
