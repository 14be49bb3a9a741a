// The window's place, its one-cell moves and edge jumps, and the screen
// saved under it.
#pragma once

#include <cstdint>

// Largest column and row the window's top-left cell may take: 59 and 9 on
// an 80 x 25 screen.
uint8_t windowMaxCol();
uint8_t windowMaxRow();

void openWindow();
void closeWindow();
void stepWindow();
void placeWindow(uint8_t column, uint8_t row);
