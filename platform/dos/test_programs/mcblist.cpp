// MCBLIST.COM: the DOS memory control block chain, one block a line:
// "ssss oooo pppp NAME" (hexadecimal block segment, owner, paragraphs, and
// the owner's name from the block header), on standard output.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

void writeLine(uint16_t segment) {
    char line[32];
    testdos::hex4(segment, line);
    line[4] = ' ';
    testdos::hex4(pc::farRead16(segment, 1), line + 5);
    line[9] = ' ';
    testdos::hex4(pc::farRead16(segment, 3), line + 10);
    line[14] = ' ';
    unsigned n = 15;
    for (unsigned i = 0; i < 8; ++i) {
        const uint8_t c = pc::farRead8(segment, 8 + i);
        if (c == 0) break;
        line[n++] = (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    }
    line[n++] = '\r';
    line[n++] = '\n';
    dosWrite(1, line, uint16_t(n));
}

}  // namespace

extern "C" void dosMain() {
    pc::Registers r;
    r.ax = 0x5200;  // list of lists in ES:BX; the first block's segment at -2
    pc::interruptCall<0x21>(r);
    uint16_t segment = pc::farRead16(r.es, uint16_t(r.bx - 2));
    for (unsigned blocks = 0; blocks < 500; ++blocks) {
        writeLine(segment);
        const uint8_t kind = pc::farRead8(segment, 0);
        if (kind != 'M') break;   // 'Z' ends the chain; anything else is damage
        segment = uint16_t(segment + 1 + pc::farRead16(segment, 3));
    }
}
