// TEXTROWS.COM: "TEXTROWS 50", "TEXTROWS 43" or "TEXTROWS 28" switches the
// VGA to 80-column text with that many rows (mode 3 on 400 scan lines with
// the 8 x 8 or the 8 x 14 font; on 350 lines with the 8 x 8 font for 43,
// which QEMU's VGA BIOS cannot select but DOSBox's can), fills every row
// with a pattern of characters and colours, and waits for keys through the
// BIOS only; F10 goes back to 25 rows (on 400 lines) and ends.
// "TEXTROWS 7" does the same in monochrome mode 7 (25 rows at B000h).
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

void biosVideo(uint16_t ax, uint16_t bx) {
    pc::Registers r;
    r.ax = ax;
    r.bx = bx;
    pc::interruptCall<0x10>(r);
}

}  // namespace

extern "C" void dosMain() {
    const bool rows28 = testdos::commandTailHas('8');
    const bool rows43 = testdos::commandTailHas('3');
    const bool mono = testdos::commandTailHas('7');
    if (rows43) biosVideo(0x1201, 0x0030);   // 350 scan lines at the next mode set
    testdos::setVideoMode(mono ? 7 : 3);
    if (!mono) biosVideo(rows28 ? 0x1111 : 0x1112, 0x0000);   // the 8 x 14 or the 8 x 8 font
    testdos::hideCursor();
    const uint16_t segment = mono ? testdos::monoText : testdos::colourText;
    const uint8_t rows = uint8_t(pc::farRead8(pc::biosDataSegment, 0x84) + 1);
    for (uint8_t row = 0; row < rows; ++row)
        for (uint8_t column = 0; column < 80; ++column) {
            const unsigned n = unsigned(row) * 80 + column;
            testdos::putCell(80, column, row, uint8_t(1 + n % 254), uint8_t(1 + n % 127), segment);
        }
    testdos::putText(80, 0, 0, "TEXTROWS", 7, segment);
    while (testdos::waitKey() != 0x4400) {   // F10
    }
    if (rows43) biosVideo(0x1202, 0x0030);   // back to 400 lines
    testdos::setVideoMode(3);
}
