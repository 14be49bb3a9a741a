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
// screen. Holds the strip about to be covered, shifts the window's cells,
// restores the strip just left, keeps the held strip in the slots it freed,
// then updates the position; no redraw.
// A direction other than exactly one of up, down, right, left does nothing.
void stepWindow();

// The edge jump: restores the old area, moves the window to (column, row),
// kept on the screen, saves the area at the target and redraws the face.
void placeWindow(uint8_t column, uint8_t row);

// Way of shiftWindow (not the MoveDirection bits).
enum ShiftDirection : uint8_t { shiftUp = 0, shiftDown = 1, shiftLeft = 2, shiftRight = 3 };

// Moves the window's 16 rows of 21 cells by one cell inside video memory,
// in the order that makes the overlapping copies correct. Makes no test of
// its own: only stepWindow calls it, after the edge test. Other values of
// `way` do nothing.
void shiftWindow(uint8_t way);
