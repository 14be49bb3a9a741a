// DOS file handles for the 16-bit test programs (INT 21h 3Ch..3Fh).
#include "platform/dos/test_programs/test_dos.h"

namespace testdos {
namespace {

// Carry set on return means an error. ES and EBP survive as in interruptCall.
int fileCall(pc::Registers& r) {
    uint8_t carry;
    uint16_t es;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%es\n\t"
        "int $0x21\n\t"
        "setc %%bl\n\t"
        "popw %%es\n\t"
        "popl %%ebp"
        : "+a"(r.ax), "=b"(carry), "+c"(r.cx), "+d"(r.dx), "=S"(es)
        : "b"(r.bx)
        : "edi", "cc", "memory");
    return carry ? -1 : r.ax;
}

}  // namespace

int createFile(const char* name) {
    pc::Registers r;
    r.ax = 0x3C00;
    r.cx = 0;
    r.dx = uint16_t(reinterpret_cast<uintptr_t>(name));
    return fileCall(r);
}

int openFile(const char* name) {
    pc::Registers r;
    r.ax = 0x3D00;
    r.dx = uint16_t(reinterpret_cast<uintptr_t>(name));
    return fileCall(r);
}

int readFile(int handle, void* buffer, uint16_t length) {
    pc::Registers r;
    r.ax = 0x3F00;
    r.bx = uint16_t(handle);
    r.cx = length;
    r.dx = uint16_t(reinterpret_cast<uintptr_t>(buffer));
    return fileCall(r);
}

void closeFile(int handle) {
    pc::Registers r;
    r.ax = 0x3E00;
    r.bx = uint16_t(handle);
    fileCall(r);
}

}  // namespace testdos
