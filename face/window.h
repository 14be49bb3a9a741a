// The window's place, its one-cell moves and edge jumps, and the screen
// saved under it.
#pragma once

#include <cstdint>

// Largest column and row the window's top-left cell may take: 59 and 9 on
// an 80 x 25 screen (0 on a screen too small for the window).
uint8_t windowMaxCol();
uint8_t windowMaxRow();

// Start of a pop-up: pulls the window back onto the screen if the screen
// has shrunk, hides and parks the cursor, saves the area the window covers
// into the SaveBuffer and draws the face.
void openWindow();

// End of a pop-up: gives the covered area back its saved background, then
// restores the cursor.
void closeWindow();

// The held-movement step, once per pass: while `moving`, moves the window
// one cell in `moveDirection` (read once) unless that would leave the
// screen. Line by line across the window, the cells shift one cell inside
// video memory, the cell about to be covered gives its background to the
// SaveBuffer and the cell left behind gets its own back; then the position
// changes. No redraw.
// A direction other than exactly one of up, down, right, left does nothing.
void stepWindow();

// The edge jump: restores the old area, moves the window to (column, row),
// kept on the screen, saves the area at the target and redraws the face.
void placeWindow(uint8_t column, uint8_t row);
