// The fuzz targets' shared checks over the in-memory machine.
#include "tests/fuzz/machine_checks.h"

#include <cstring>

#include "face/face.h"
#include "platform/memory/memory_platform.h"

namespace fuzz {
namespace {

// Bytes past the screen that the checks watch.
uint32_t guardBytes() {
    // The cap is the room left in the segment, so filling, picturing and comparing stay within
    // maxScreenBytes; a screen that fills the segment has no guard band.
    const uint32_t left = memory::maxScreenBytes - memory::screenBytes();
    return left < 4096 ? left : 4096;
}

// An xorshift64* step: a state of zero would stay zero and give only zeros, so callers must start
// from a nonzero one.
uint64_t nextRandom(uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

void fillSegment(uint8_t* cells, uint64_t& state) {
    const uint32_t bytes = memory::screenBytes();
    for (uint32_t i = 0; i < bytes; i += 8) {
        const uint64_t r = nextRandom(state);
        // The last copy is cut short where the screen is no multiple of 8 bytes: for 4050 bytes,
        // the one at 4048 writes 2.
        std::memcpy(cells + i, &r, bytes - i < 8 ? bytes - i : 8);
    }
    std::memset(cells + bytes, 0, guardBytes());
}

bool cursorsEqual(platform::CursorInfo a, platform::CursorInfo b) {
    return a.startLine == b.startLine && a.endLine == b.endLine && a.row == b.row && a.column == b.column;
}

}  // namespace

void fillScreens(uint64_t seed) {
    // Setting the low bit keeps the state nonzero; seeds 4 and 5 therefore give the same screens.
    uint64_t state = seed | 1;
    fillSegment(memory::screen(memory::colourSegment), state);
    // The state runs on from the first segment, so the two get different cells.
    fillSegment(memory::screen(memory::monoSegment), state);
}

void takePicture(MachinePicture& picture) {
    // The later comparisons rely on this length, so the screen size must not change between
    // picture and check.
    picture.bytes = memory::screenBytes() + guardBytes();
    std::memcpy(picture.colour, memory::screen(memory::colourSegment), picture.bytes);
    std::memcpy(picture.mono, memory::screen(memory::monoSegment), picture.bytes);
    picture.cursor = memory::cursor();
}

bool asPictured(const MachinePicture& picture) {
    return std::memcmp(picture.colour, memory::screen(memory::colourSegment), picture.bytes) == 0 &&
           std::memcmp(picture.mono, memory::screen(memory::monoSegment), picture.bytes) == 0 &&
           cursorsEqual(picture.cursor, memory::cursor());
}

bool outsideWindowAsPictured(const MachinePicture& picture, uint16_t segment, uint8_t col, uint8_t row) {
    const uint8_t* now = memory::screen(segment);
    const uint8_t* then = segment == memory::monoSegment ? picture.mono : picture.colour;
    const uint32_t stride = uint32_t(platform::screenColumns()) * 2;
    const uint32_t rows = platform::screenRows();
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* a = now + r * stride;
        const uint8_t* b = then + r * stride;
        if (r < row || r >= uint32_t(row) + windowHeight) {
            if (std::memcmp(a, b, stride) != 0) return false;
            continue;
        }
        // A cell takes two bytes: at col 10 the window starts at byte 20 of the row.
        const uint32_t left = col * 2u, right = (col + windowWidth) * 2u;
        if (std::memcmp(a, b, left) != 0) return false;
        // A window reaching the right edge leaves nothing to compare, and the test keeps the
        // unsigned stride - right from wrapping.
        if (right < stride && std::memcmp(a + right, b + right, stride - right) != 0) return false;
    }
    const uint32_t screen = memory::screenBytes();
    return std::memcmp(now + screen, then + screen, guardBytes()) == 0;
}

void failStarvedWait() { fail("the calculator waits for a key without watching Num Lock"); }

}  // namespace fuzz
