// The headless calculator of the engine tests.
#include "tests/engine/calculator_fixture.h"

#include <fenv.h>

#include <cmath>
#include <sstream>

#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "tools/numlet_script/key_tokens.h"

// Plays key scripts through the main loop on the in-memory machine and keeps what the user would
// have seen. Calculator::run cuts a script at each Pop, and popUpWith queues one piece's keys and
// runs mainLoop once under floating-point traps. While the loop runs, the hooks installed by
// startOn fill seen from the live screen. Afterwards display and the window readers work from the
// snapshot instead, so the order is startOn, run, then reading.
Seen seen;

namespace {

// Inexact stays untrapped because ordinary rounding, as in 1/3, raises it.
constexpr int trappedConditions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// A cell is two bytes, character then attribute: at 80 columns, column 59, row 2, byte 1 is offset
// (160 + 59) * 2 + 1 = 439.
uint8_t liveCell(int col, int row, int byte) {
    return memory::screen(videoBase)[(row * platform::screenColumns() + col) * 2 + byte];
}

struct Starved {};
// Unwinds out of mainLoop to the catch in popUpWith; the FloatTraps destructor turns the traps off
// on the way.
void throwStarved() {
    seen.starvedDisplay = liveDisplay();
    throw Starved{};
}

void recordKeysRanOut() { seen.displayWhenKeysRanOut = liveDisplay(); }

void recordFlash(uint16_t) {
    std::string text;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 21; ++dx)
            if (liveCell(calc.windowCol + dx, calc.windowRow + dy, 1) == attrFlash)
                text.push_back(char(liveCell(calc.windowCol + dx, calc.windowRow + dy, 0)));
    seen.flashes.push_back(text);
    seen.displayDuringFlash.push_back(liveDisplay());
    seen.xDuringFlash.push_back(calc.x);
}

std::vector<std::string> splitTokens(const std::string& script) {
    std::istringstream in(script);
    std::vector<std::string> tokens;
    std::string token;
    while (in >> token) tokens.push_back(token);
    return tokens;
}

bool popUpWith(const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
        KeyToken key;
        if (!parseKeyToken(token.c_str(), key) || key.pop) {
            ADD_FAILURE() << "bad key token " << token;
            return false;
        }
        memory::pushKey(key.code);
    }
    memory::setNumLock(true);
    initVideo();
    try {
        FloatTraps traps;
        mainLoop();
    } catch (const Starved&) {
        return false;
    }
    return true;
}

uint32_t snapshotOffset(int col, int row) {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    return uint32_t(row * shot.columns + col) * 2;
}

}  // namespace

FloatTraps::FloatTraps() {
    // A flag left set from earlier could trap at the next x87 instruction once its exception is
    // unmasked.
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(trappedConditions);
}
FloatTraps::~FloatTraps() { fedisableexcept(trappedConditions); }

std::string liveDisplay() {
    std::string text;
    for (int i = 0; i < 17; ++i) text.push_back(char(liveCell(calc.windowCol + 2 + i, calc.windowRow + 2, 0)));
    return text;
}

double powerOfTen(double e) {
    volatile double exponent = e;
    return std::pow(10.0, exponent);
}

void Calculator::SetUp() { startOn(80, 25); }

void Calculator::startOn(uint8_t columns, uint8_t rows) {
    memory::reset(columns, rows);
    resetCalcState();
    // Tests call SetUp again between cases, so the records of the previous script must go.
    seen = Seen{};
    memory::setNumLockOffWhenEmpty(true);
    memory::setStarvedHandler(throwStarved);
    memory::setPauseHook(recordFlash);
    memory::setKeysRanOutHook(recordKeysRanOut);
}

void Calculator::TearDown() {
    memory::setPauseHook(nullptr);
    memory::setStarvedHandler(nullptr);
}

bool Calculator::run(const std::string& script) {
    std::vector<std::string> segment;
    for (const std::string& token : splitTokens(script)) {
        if (token != "Pop") {
            segment.push_back(token);
            continue;
        }
        if (!popUpWith(segment)) return false;
        segment.clear();
    }
    // The last piece runs even when empty: "] Pop" gives two pop-ups, the second without keys, and
    // an empty script gives one.
    return popUpWith(segment);
}

std::string Calculator::display() const {
    EXPECT_TRUE(memory::windowSnapshot().taken) << "the window never came up";
    return windowText(2, 2, 17);
}

char Calculator::windowChar(int dx, int dy) const {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    // The window's place comes from the snapshot, not from calc, so it belongs to the same picture
    // as the cells.
    return char(shot.cells[snapshotOffset(shot.windowCol + dx, shot.windowRow + dy)]);
}

uint8_t Calculator::windowAttr(int dx, int dy) const {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    return shot.cells[snapshotOffset(shot.windowCol + dx, shot.windowRow + dy) + 1];
}

std::string Calculator::windowText(int dx, int dy, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(windowChar(dx + i, dy));
    return text;
}
