// The calibrated millisecond delay and the speaker (timer channel 2).
#include "platform/dos/dos_platform.h"
#include "platform/dos/pc_io.h"
#include "shell/platform.h"

// Until calibration runs: a guess for a slow 386.
uint32_t loopsPerMs = 200;

namespace {

uint16_t biosTicks() {
    return pc::farRead16(pc::biosDataSegment, pc::timerTicksOffset);
}

}  // namespace

// The one timing loop: both calibration and pause run exactly this body,
// so the count measured is the count needed. Stops early at a tick change
// only when asked to.
uint32_t delayLoop(uint32_t count, bool untilTick) {
    const uint16_t start = biosTicks();
    uint32_t done = 0;
    while (done < count) {
        if (biosTicks() != start && untilTick) break;
        ++done;
    }
    return done;
}

namespace platform {

void pause(uint16_t ms) {
    for (uint16_t i = 0; i < ms; ++i) delayLoop(loopsPerMs, false);
}

void speakerOn(uint16_t hz) {
    if (hz == 0) {
        speakerOff();
        return;
    }
    uint32_t divisor = 1193181u / hz;
    if (divisor > 0xFFFF) divisor = 0;  // the timer reads 0 as 65536
    pc::outb(0x43, 0xB6);               // channel 2, low then high byte, square wave
    pc::outb(0x42, uint8_t(divisor));
    pc::outb(0x42, uint8_t(divisor >> 8));
    pc::outb(0x61, pc::inb(0x61) | 0x03);
}

void speakerOff() { pc::outb(0x61, pc::inb(0x61) & ~0x03); }

}  // namespace platform
