// DOS services of installation (INT 21h): the vectors taken, the InDOS flag,
// console output and residency. Transient: gone once the program is resident.
#include "platform/dos/dos_platform.h"
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/resident_record.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "shell/platform.h"

namespace {

// To standard output; a write of no bytes is never issued.
void writeBytes(const char* bytes, uint16_t count) {
    if (count != 0) dosWrite(1, bytes, count);
}

}  // namespace

FarPointer getVector(uint8_t number) {
    pc::Registers r;
    r.ax = pc::word(0x35, number);
    pc::interruptCall<0x21>(r);
    return FarPointer{r.bx, r.es};
}

// DS:DX is the new vector; DS is this program's segment.
void setVector(uint8_t number, void (*handler)()) {
    pc::Registers r;
    r.ax = pc::word(0x25, number);
    r.dx = uint16_t(reinterpret_cast<uintptr_t>(handler));
    pc::interruptCall<0x21>(r);
}

// Records what vector hookedVectors[which] held in the ResidentRecord, then
// points it at `handler`.
void hookVector(int which, void (*handler)()) {
    residentRecord.entries[which] = uint16_t(reinterpret_cast<uintptr_t>(handler));
    residentRecord.previous[which] = getVector(hookedVectors[which]);
    setVector(hookedVectors[which], handler);
}

namespace platform {

// Pop-ups start this far below the stack pointer of installation: a key
// with Num Lock on can pop the calculator up while installation is still
// running (printing the banner), and its frames and those of the DOS calls
// it makes must stay intact under the pop-up.
constexpr uint32_t installationReserve = 512;

void recordOwnStack() {
    uint32_t pointer;
    uint16_t segment;
    asm volatile("movl %%esp, %0\n\tmovw %%ss, %1" : "=r"(pointer), "=r"(segment));
    ownStack.pointer = (pointer - installationReserve) & ~uint32_t(3);
    ownStack.segment = segment;
}

void recordInDosFlag() {
    pc::Registers r;
    r.ax = 0x3400;
    pc::interruptCall<0x21>(r);
    inDosFlag = FarPointer{r.bx, r.es};
}

void hookKeyboardInterrupt() { hookVector(0, keyboardEntry); }
void hookIdleInterrupt() { hookVector(1, idleEntry); }

void writeConsole(const char* text) {
    static const char lineEnd[] = "\r\n";
    const char* start = text;
    const char* p = text;
    for (; *p != '\0'; ++p) {
        if (*p != '\n') continue;
        writeBytes(start, uint16_t(p - start));
        writeBytes(lineEnd, 2);
        start = p + 1;
    }
    writeBytes(start, uint16_t(p - start));
}

// The start-up takes no vectors of its own: the coprocessor runs with every
// exception masked, so neither INT 0 nor the x87 vectors are hooked.
void restoreStartupVectors() {}

// Keeps the resident part only: the transient part above the stack goes
// back to DOS.
void stayResident() {
    pc::Registers r;
    r.ax = 0x3100;
    r.dx = residentParagraphs();
    pc::interruptCall<0x21>(r);
}

}  // namespace platform
