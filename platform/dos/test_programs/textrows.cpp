// TEXTROWS.COM: "TEXTROWS 50" or "TEXTROWS 28" switches the VGA to 80-column
// text with that many rows (mode 3 on 400 scan lines with the 8 x 8 or the
// 8 x 14 font; QEMU's VGA BIOS has no 350-line switch for 43 rows), fills
// every row with a pattern of characters and colours, and waits for keys
// through the BIOS only; F10 goes back to 25 rows and ends.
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
    testdos::setVideoMode(3);
    biosVideo(rows28 ? 0x1111 : 0x1112, 0x0000);   // the 8 x 14 or the 8 x 8 font
    testdos::hideCursor();
    const uint8_t rows = uint8_t(pc::farRead8(pc::biosDataSegment, 0x84) + 1);
    for (uint8_t row = 0; row < rows; ++row)
        for (uint8_t column = 0; column < 80; ++column) {
            const unsigned n = unsigned(row) * 80 + column;
            testdos::putCell(80, column, row, uint8_t(1 + n % 254), uint8_t(1 + n % 127));
        }
    testdos::putText(80, 0, 0, "TEXTROWS", 7);
    while (testdos::waitKey() != 0x4400) {   // F10
    }
    testdos::setVideoMode(3);
}
