// X87KEEP.COM: a program whose coprocessor state must survive a pop-up.
//
// Sets an unusual control word (round toward zero, 64-bit precision), fills
// all eight x87 registers, then waits for F10 through the BIOS only (it
// never calls DOS meanwhile). Afterwards it compares the control word and
// the registers with a fresh copy of the same state and writes "KEPT" or
// "CHANGED" to X87KEEP.TXT. Built without x87 code of the compiler's own.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

constexpr uint16_t controlWord = 0x0F7F;

void loadState() {
    asm volatile(
        "fninit\n\t"
        "fldcw %0\n\t"
        "fld1\n\tfldpi\n\tfldl2e\n\tfldlg2\n\tfldln2\n\tfldz\n\tfldl2t\n\tfldpi"
        : : "m"(controlWord));
}

// Control word, then ST(0)..ST(7) as 80-bit values; the registers end empty.
void storeState(uint16_t& control, uint8_t (&registers)[8][10]) {
    asm volatile("fnstcw %0" : "=m"(control));
    for (auto& r : registers) asm volatile("fstpt %0" : "=m"(r));
}

}  // namespace

extern "C" void dosMain() {
    loadState();
    testdos::hideCursor();
    testdos::putText(80, 0, 0, "X87KEEP", 7);
    while (testdos::waitKey() != 0x4400) {   // F10
    }
    uint16_t control;
    uint8_t after[8][10];
    storeState(control, after);
    loadState();
    uint16_t freshControl;
    uint8_t fresh[8][10];
    storeState(freshControl, fresh);
    bool same = (control & 0x1F3F) == (freshControl & 0x1F3F);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 10; ++j) same = same && after[i][j] == fresh[i][j];
    const int file = testdos::createFile("X87KEEP.TXT");
    if (same) dosWrite(file, "KEPT\r\n", 6);
    else dosWrite(file, "CHANGED\r\n", 9);
    testdos::closeFile(file);
    asm volatile("fninit");
}
