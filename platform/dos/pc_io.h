// Real-mode helpers: I/O ports, far memory through FS, the interrupt flag,
// and the one way this platform calls BIOS and DOS services.
#pragma once

#include <cstdint>

namespace pc {

inline uint8_t inb(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void outb(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

inline void cli() { asm volatile("cli" : : : "memory"); }
inline void sti() { asm volatile("sti" : : : "memory"); }

// Far memory: FS is loaded for every access, so nothing depends on what
// FS held before (the compiler never uses it). The offset goes through a
// 32-bit register, which real mode accepts below 64 KB.
inline uint8_t farRead8(uint16_t segment, uint32_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value) : "r"(segment), "r"(offset));
    return value;
}

inline uint16_t farRead16(uint16_t segment, uint32_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value) : "r"(segment), "r"(offset));
    return value;
}

inline void farWrite8(uint16_t segment, uint32_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)"
                 : : "r"(segment), "q"(value), "r"(offset) : "memory");
}

// This program's one segment (a .COM has CS = DS = ES = SS).
inline uint16_t programSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// Register block of a software interrupt. `es` is only an output (the
// services used here take DS, which is always this program's segment).
struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t es = 0;
};

// INT `vector` with the registers of `r`; the results come back in `r`.
// EBP, ES and every other register the compiler relies on survive, whatever
// the service does to them.
template <uint8_t vector>
inline void interruptCall(Registers& r) {
    uint16_t es;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%es\n\t"
        "int %[vector]\n\t"
        "movw %%es, %%si\n\t"
        "popw %%es\n\t"
        "popl %%ebp"
        : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=S"(es)
        : [vector] "i"(vector)
        : "edi", "cc", "memory");
    r.es = es;
}

inline uint8_t high(uint16_t word) { return uint8_t(word >> 8); }
inline uint8_t low(uint16_t word) { return uint8_t(word); }
inline uint16_t word(uint8_t high, uint8_t low) { return uint16_t(high << 8 | low); }

// The BIOS data area.
constexpr uint16_t biosDataSegment = 0x40;
constexpr uint16_t shiftFlagsOffset = 0x17;
constexpr uint16_t keyBufferHeadOffset = 0x1A;
constexpr uint16_t keyBufferTailOffset = 0x1C;
constexpr uint16_t timerTicksOffset = 0x6C;

}  // namespace pc
