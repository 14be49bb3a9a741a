// Key streams through the calculator on the in-memory platform, pop-up after
// pop-up, with floating-point traps on: the display is always its 17 cells
// showing X, nothing outside the window changes while it is up, every key
// typed goes to the calculator, and closing leaves every cell and the cursor
// as they were.
//
// Input: each byte is a key, the BIOS word of that character (scan code 0),
// except
//   'P' SETUP    close and pop up again over a fresh screen. SETUP bits 0-1:
//                video mode 3, 3, 7, 2; bit 2: a movement key held for the
//                whole pop-up, its direction the next byte (any value); bit 3:
//                a screen of 80 + C % 176 columns and 25 + R % 231 rows, C
//                and R the next two bytes, else 80 x 25
//   '~' LO HI    the BIOS word HI * 256 + LO
//   'I' 'D' 'H' 'E' 'U' 'N'   Insert, Delete, Home, End, PgUp, PgDn
// The first pop-up is mode 3, 80 x 25, nothing held.
#include <fenv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/calc_state.h"
#include "engine/display_format.h"
#include "engine/main_loop.h"
#include "face/face.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "tests/fuzz/display_reading.h"
#include "tests/fuzz/machine_checks.h"

namespace {

constexpr int trappedConditions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr uint8_t doubleVertical = 0xBA;   // the frame beside the display field

struct PopUpSetup {
    uint8_t mode = 3;
    bool moving = false;
    uint8_t direction = 0;
    uint8_t columns = 80;
    uint8_t rows = 25;
};

PopUpSetup readSetup(fuzz::ByteReader& in) {
    static constexpr uint8_t modes[] = {3, 3, 7, 2};
    PopUpSetup setup;
    const uint8_t bits = in.next();
    setup.mode = modes[bits & 3];
    if (bits & 4) {
        setup.moving = true;
        setup.direction = in.next();
    }
    if (bits & 8) {
        setup.columns = uint8_t(80 + in.next() % 176);
        setup.rows = uint8_t(25 + in.next() % 231);
    }
    return setup;
}

uint16_t namedKey(uint8_t byte) {
    switch (byte) {
        case 'I': return 0x5200;
        case 'D': return 0x5300;
        case 'H': return 0x4700;
        case 'E': return 0x4F00;
        case 'U': return 0x4900;
        case 'N': return 0x5100;
        default: return byte;
    }
}

// Queues the keys up to the next 'P' (or the end); true when a 'P' follows.
bool queueKeys(fuzz::ByteReader& in) {
    while (!in.done()) {
        const uint8_t byte = in.next();
        if (byte == 'P') return true;
        memory::pushKey(byte == '~' ? in.next16() : namedKey(byte));
    }
    return false;
}

fuzz::MachinePicture before;

// The property checks compute in doubles of their own: no traps meanwhile,
// and no condition they raise left to trap later.
class TrapsPaused {
public:
    TrapsPaused() : traps_(fegetexcept()) { fedisableexcept(traps_); }
    ~TrapsPaused() {
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(traps_);
    }

private:
    int traps_;
};

uint8_t cellAt(const uint8_t* cells, uint8_t columns, int col, int row, int byte) {
    return cells[(row * columns + col) * 2 + byte];
}

// The display field's frame on the live screen: nothing written past its
// 17 cells on either side.
void checkDisplayFrame() {
    const uint8_t* cells = memory::screen(videoBase);
    const uint8_t columns = platform::screenColumns();
    for (int dx : {1, 19})
        fuzz::check(cellAt(cells, columns, calc.windowCol + dx, calc.windowRow + 2, 0) == doubleVertical,
                    "the display field's frame was overwritten");
}

// During each key flash: nothing outside the window changed, the display
// stays within its field, and X, whatever it holds, formats faithfully.
void duringFlash(uint16_t) {
    TrapsPaused paused;
    fuzz::check(fuzz::outsideWindowAsPictured(before, videoBase, calc.windowCol, calc.windowRow),
                "a cell outside the window changed while it was up");
    checkDisplayFrame();
    fuzz::checkDisplayReading(calc.x, calc.hexMode, calc.fixDigits);
}

// The screen as it last stood while the window was up shows X.
void checkLastDisplay() {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    fuzz::check(shot.taken, "the window never came up");
    fuzz::check(shot.windowCol == calc.windowCol && shot.windowRow == calc.windowRow,
                "the window moved after the last pass");
    const DisplayText shown = formatDisplay(calc.x, calc.hexMode, calc.fixDigits);
    fuzz::check(shown.rangeError == 0, "X is left unshowable");
    for (int i = 0; i < 17; ++i) {
        const int col = shot.windowCol + 2 + i, row = shot.windowRow + 2;
        fuzz::check(cellAt(shot.cells, shot.columns, col, row, 0) == uint8_t(shown.text[i]),
                    "the display does not show X");
        fuzz::check(cellAt(shot.cells, shot.columns, col, row, 1) == attrNormal,
                    "the display is not in normal video");
    }
    for (int dx : {1, 19})
        fuzz::check(cellAt(shot.cells, shot.columns, shot.windowCol + dx, shot.windowRow + 2, 0) == doubleVertical,
                    "the display field's frame was overwritten");
    fuzz::checkDisplayReading(calc.x, calc.hexMode, calc.fixDigits);
}

void startMachine(const PopUpSetup& setup) {
    memory::reset(setup.columns, setup.rows);
    memory::setStarvedHandler(fuzz::failStarvedWait);
    memory::setPauseHook(duringFlash);
}

void popUp(const PopUpSetup& setup, uint64_t seed) {
    if (setup.columns != platform::screenColumns() || setup.rows != platform::screenRows())
        startMachine(setup);
    memory::setVideoMode(setup.mode);
    fuzz::fillScreens(seed);
    const uint64_t cursor = fuzz::mix(seed + 1);
    memory::setCursor({uint8_t(cursor), uint8_t(cursor >> 8), uint8_t(cursor >> 16), uint8_t(cursor >> 24)});
    fuzz::takePicture(before);

    memory::setNumLock(true);
    memory::setNumLockOffWhenEmpty(true);
    calc.moveDirection = setup.direction;
    calc.moving = setup.moving ? 1 : 0;
    initVideo();
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(trappedConditions);
    mainLoop();
    fedisableexcept(trappedConditions);
    calc.moving = 0;
    calc.moveDirection = 0;

    fuzz::check(memory::keysQueued() == 0, "a key typed while the calculator was up was left to the program");
    fuzz::check(fuzz::asPictured(before), "closing left a cell or the cursor changed");
    checkLastDisplay();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    resetCalcState();
    PopUpSetup setup;
    startMachine(setup);
    for (uint64_t popUps = 0;; ++popUps) {
        const bool another = queueKeys(in);
        popUp(setup, fuzz::mix(popUps ^ size));
        if (!another) break;
        setup = readSetup(in);
    }
    return 0;
}
