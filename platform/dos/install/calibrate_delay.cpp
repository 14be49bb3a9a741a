// Calibration of the millisecond delay, once before installation. Transient.
#include "platform/dos/dos_platform.h"

void calibrateDelay() {
    // Bounds a wait for a tick, should the timer not be running.
    constexpr uint32_t limit = uint32_t(1) << 26;
    delayLoop(limit, true);                           // to the start of a tick
    const uint32_t twoTicks = delayLoop(limit, true) + delayLoop(limit, true);
    // Two BIOS ticks last 2 * 65536 / 1193182 s = 109.85 ms.
    const uint32_t perMs = twoTicks / 10985 * 100 + twoTicks % 10985 * 100 / 10985;
    loopsPerMs = perMs > 0 ? perMs : 1;
}
