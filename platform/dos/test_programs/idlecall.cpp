// IDLECALL.COM: stands for DOS being busy, so that a resident program must
// wait for the idle call. Sets the InDOS byte (INT 21h function 34h) to 1,
// then reads keys through the BIOS only: F9 issues INT 28h, F10 puts the
// byte back to 0 and ends. Under DOSBox, whose DOS never sets the byte,
// this is the only way to reach a resident program's pending pop-up.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

extern "C" void dosMain() {
    pc::Registers r;
    r.ax = 0x3400;
    pc::interruptCall<0x21>(r);
    const uint16_t segment = r.es;
    const uint16_t offset = r.bx;
    testdos::hideCursor();
    testdos::putText(80, 0, 0, "IDLECALL", 7);
    pc::farWrite8(segment, offset, 1);
    for (;;) {
        const uint16_t key = testdos::waitKey();
        if (key == 0x4400) break;   // F10
        if (key == 0x4300) asm volatile("int $0x28" : : : "memory");   // F9
    }
    pc::farWrite8(segment, offset, 0);
}
