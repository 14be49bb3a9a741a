// KEYECHO.COM: a program that never calls DOS while it runs. It shows every
// key it reads from the BIOS as four hexadecimal digits and ends on F10.
//
// "KEYECHO" runs in 80 x 25 text (mode 3), "KEYECHO 4" in 40 x 25 (mode 1).
// Row 0: the title, and at its right end the BIOS shift flags (0040:0017)
// as two hexadecimal digits, kept current while waiting. Rows 1-4: key words, 16 a row (8 in 40 columns), "XXXX "
// each; after 64 (32) keys it starts again at row 1. Rows 5-24: a fixed
// pattern of characters and colours, so that any cell left wrong shows.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

constexpr uint16_t endKey = 0x4400;  // F10

void drawPattern(uint8_t columns) {
    for (uint8_t row = 5; row < 25; ++row)
        for (uint8_t column = 0; column < columns; ++column) {
            const unsigned n = unsigned(row) * columns + column;
            // Attributes 1..127: no blinking, never black on black.
            testdos::putCell(columns, column, row, uint8_t(1 + n % 254), uint8_t(1 + n % 127));
        }
}

void showShiftFlags(uint8_t columns) {
    char text[5];
    testdos::hex4(pc::farRead8(pc::biosDataSegment, pc::shiftFlagsOffset), text);
    testdos::putText(columns, uint8_t(columns - 2), 0, text + 2, 7);
}

}  // namespace

extern "C" void dosMain() {
    const bool narrow = testdos::commandTailHas('4');
    const uint8_t columns = narrow ? 40 : 80;
    const uint8_t perRow = narrow ? 8 : 16;
    testdos::setVideoMode(narrow ? 1 : 3);
    testdos::hideCursor();
    testdos::putText(columns, 0, 0, "KEYECHO", 7);
    drawPattern(columns);
    unsigned count = 0;
    for (;;) {
        while (!testdos::keyWaiting()) showShiftFlags(columns);
        const uint16_t key = testdos::waitKey();
        if (key == endKey) break;
        char text[5];
        testdos::hex4(key, text);
        const unsigned slot = count % (4u * perRow);
        testdos::putText(columns, uint8_t(slot % perRow * 5), uint8_t(1 + slot / perRow), text, 7);
        ++count;
    }
    testdos::setVideoMode(3);
}
