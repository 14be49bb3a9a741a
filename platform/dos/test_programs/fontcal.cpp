// FONTCAL.COM: every character code in the two attributes the calculator
// draws with, at known cells, for decoding screenshots against the font.
//
// Rows 0-7: characters 0-255, 32 a row in columns 0-31, attribute 7.
// Rows 8-15: the same in attribute 112. Everything else: blanks in 7.
// Waits for a key, then clears the screen and ends.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

extern "C" void dosMain() {
    testdos::setVideoMode(3);
    testdos::hideCursor();
    for (uint8_t row = 0; row < 25; ++row)
        for (uint8_t column = 0; column < 80; ++column)
            testdos::putCell(80, column, row, ' ', 7);
    for (unsigned code = 0; code < 256; ++code) {
        const uint8_t column = uint8_t(code % 32);
        const uint8_t row = uint8_t(code / 32);
        testdos::putCell(80, column, row, uint8_t(code), 7);
        testdos::putCell(80, column, uint8_t(row + 8), uint8_t(code), 112);
    }
    testdos::waitKey();
    testdos::setVideoMode(3);
}
