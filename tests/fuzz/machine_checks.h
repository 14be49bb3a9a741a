// What the calculator's fuzz targets share: screens filled from a seed, the
// machine's screens and cursor compared with a picture taken before, and a
// wait that Num Lock cannot end taken for the fault it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/platform.h"
#include "tests/fuzz/fuzz_check.h"

namespace fuzz {

// Random cells on both video segments, from `seed`; the bytes past the
// screen (a guard band, up to 4 KB) are zeroed, as no drawing may reach them.
void fillScreens(uint64_t seed);

// Both video segments, the guard band after them, and the cursor.
struct MachinePicture {
    static constexpr uint32_t maxBytes = 255u * 255u * 2u;
    uint32_t bytes;   // screen bytes, then the guard band
    uint8_t colour[maxBytes];
    uint8_t mono[maxBytes];
    platform::CursorInfo cursor;
};

void takePicture(MachinePicture& picture);
// True when the screens, the guard band and the cursor are as pictured.
bool asPictured(const MachinePicture& picture);
// True when every cell outside the window's rectangle at (col, row) is as
// pictured on the active segment (`segment`), and the guard band untouched.
bool outsideWindowAsPictured(const MachinePicture& picture, uint16_t segment, uint8_t col, uint8_t row);

// The in-memory platform's starved-key handler: the calculator waits for a
// key without watching Num Lock, which would hang the machine.
[[noreturn]] void failStarvedWait();

}  // namespace fuzz
