// The floating-point kind chosen once at start-up, and the x87 set-up.
#pragma once

#include <cstdint>

extern "C" {

// Nonzero when the double arithmetic entry points run on the coprocessor;
// zero when they compute in software. Written once, by dosrtSetUpFloat.
extern uint8_t dosrtUseX87;

// Called by the start-up before dosMain(). The NUMLET flavour decides by the
// environment variable 87 (a value beginning with Y or y: coprocessor, any
// other value: software) or, without it, by testing for a coprocessor. The
// NUMLET87 flavour sets the coprocessor up without any test.
void dosrtSetUpFloat();

}

namespace dosrt {

// FNINIT, then control word 027Fh: 53-bit precision, round to nearest, every
// exception masked, so each x87 result stored as a double is the IEEE one.
inline void initX87()
{
    const uint16_t control = 0x027F;
    asm volatile("fninit\n\tfldcw %0" : : "m"(control));
}

// FNINIT, then FNSTSW and FNSTCW without waiting: a coprocessor leaves status
// 0 and control 037Fh; without one the memory keeps what was there.
inline bool x87Present()
{
    uint16_t status = 0x5A5A;
    uint16_t control = 0x5A5A;
    asm volatile("fninit\n\tfnstsw %0" : "+m"(status));
    if ((status & 0xFF) != 0)
        return false;
    asm volatile("fnstcw %0" : "+m"(control));
    return (control & 0x103F) == 0x003F;
}

}  // namespace dosrt
