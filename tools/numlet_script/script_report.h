// What a person would have seen: the display, the registers and modes, and
// optionally the whole screen, printed after a scripted run.
#pragma once

// Prints, one item a line: "display: |TEXT|" (the 17 display cells as they
// last stood while the window was up), x, y, z, t and lastx with %.17g, page,
// hex, deg, fix and "window: COL ROW". With showScreen, then every row of
// that same screen, code page 437 as UTF-8.
void printScriptReport(bool showScreen);
