// The report of a scripted run, from the memory platform's window snapshot.
#include "tools/numlet_script/script_report.h"

#include <cstdio>

#include "engine/calc_state.h"
#include "platform/common/cp437.h"
#include "platform/memory/memory_platform.h"

namespace {

// Writes the run's results to stdout, taking the display text from the window snapshot and the
// registers and modes from the global calc. printScriptReport fetches the snapshot once and passes
// it to both cell printers, which send each character through printCell for conversion to UTF-8.
constexpr int displayWidth = 17;

void printCell(uint8_t character) {
    // The write is bounded by the returned length, so the buffer needs no terminator.
    char utf8[4];
    const int length = cp437ToUtf8(character, utf8);
    std::fwrite(utf8, 1, size_t(length), stdout);
}

// The display field: window row 2, window columns 2 to 18. Blank when the
// window never came up.
void printDisplay(const memory::WindowSnapshot& shot) {
    std::fputs("display: |", stdout);
    for (int i = 0; i < displayWidth; ++i) {
        uint8_t character = ' ';
        if (shot.taken) {
            const unsigned col = shot.windowCol + 2u + unsigned(i);
            const unsigned row = shot.windowRow + 2u;
            // Positions past the screen edge stay blank, keeping the field 17 wide: with 80
            // columns and windowCol 70, columns 72 to 79 are read and nine spaces follow.
            if (col < shot.columns && row < shot.rows)
                character = shot.cells[(row * shot.columns + col) * 2];
        }
        printCell(character);
    }
    std::fputs("|\n", stdout);
}

void printScreen(const memory::WindowSnapshot& shot) {
    // Without a snapshot the live screen is used; cells and dimensions must share a source, since
    // columns is the row stride.
    const uint8_t* cells = shot.taken ? shot.cells : memory::screen();
    const unsigned columns = shot.taken ? shot.columns : platform::screenColumns();
    const unsigned rows = shot.taken ? shot.rows : platform::screenRows();
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned col = 0; col < columns; ++col) printCell(cells[(row * columns + col) * 2]);
        std::fputc('\n', stdout);
    }
}

}  // namespace

void printScriptReport(bool showScreen) {
    const memory::WindowSnapshot& shot = memory::windowSnapshot();
    printDisplay(shot);
    // Seventeen significant digits distinguish any two different doubles.
    std::printf("x: %.17g\n", calc.x);
    std::printf("y: %.17g\n", calc.y);
    std::printf("z: %.17g\n", calc.z);
    std::printf("t: %.17g\n", calc.t);
    std::printf("lastx: %.17g\n", calc.lastX);
    std::printf("page: %d\n", int(calc.page));
    std::printf("hex: %d\n", int(calc.hexMode));
    std::printf("deg: %d\n", int(calc.angleMode));
    std::printf("fix: %d\n", int(calc.fixDigits));
    std::printf("window: %d %d\n", int(calc.windowCol), int(calc.windowRow));
    if (showScreen) printScreen(shot);
}
