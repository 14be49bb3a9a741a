// `numlet-script --scancodes`: keyboard bytes through the keyboard handler,
// the in-memory BIOS and the calculator, from a machine with the calculator
// down and Num Lock off.
#include "tools/numlet_script/scancode_script.h"

#include <cstdio>
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/pop_up.h"
#include "tools/numlet_script/script_report.h"

namespace {

void printUsage() {
    std::fputs(
        "usage: numlet-script [--screen] --scancodes TOKEN ...\n"
        "  TOKEN: a keyboard byte in hex (45, c5, e0, 48), idle (a DOS idle call),\n"
        "         indos=1 or indos=0 (DOS busy or free), mode=N (video mode N from\n"
        "         now on; 3 at the start), or pass (a main-loop pass in which no\n"
        "         byte arrives).\n",
        stderr);
}

// The bytes that never reached the BIOS.
void printConsumed() {
    std::fputs("consumed:", stdout);
    for (uint8_t byte : scan::consumedBytes()) std::printf(" %02x", byte);
    std::fputc('\n', stdout);
}

// The key words still in the BIOS buffer: typed for the program.
void printLeft() {
    std::fputs("left:", stdout);
    for (uint16_t word : memory::waitingKeys()) std::printf(" %04x", unsigned(word));
    std::fputc('\n', stdout);
}

// Each tone with how long it sounded, up to the next speaker change.
void printTones() {
    const std::vector<memory::ToneEvent>& events = memory::tones();
    std::fputs("tones:", stdout);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].hz == 0) continue;
        const uint64_t end = i + 1 < events.size() ? events[i + 1].atMs : memory::clockMs();
        std::printf(" %u/%llu", unsigned(events[i].hz), (unsigned long long)(end - events[i].atMs));
    }
    std::fputc('\n', stdout);
}

}  // namespace

int runScancodeScript(const std::vector<std::string>& tokens, bool showScreen) {
    std::vector<scan::Item> items;
    for (const std::string& token : tokens) {
        scan::Item item;
        if (!scan::parseToken(token.c_str(), item)) {
            std::fprintf(stderr, "numlet-script: bad scan-code token '%s'\n", token.c_str());
            printUsage();
            return 2;
        }
        items.push_back(item);
    }
    memory::reset();
    resetCalcState();
    scan::reset();
    calculatorRuns = 0;
    scan::setScript(items);
    scan::run();
    printScriptReport(showScreen);
    printConsumed();
    printLeft();
    printTones();
    std::printf("popups: %u\n", unsigned(calculatorRuns));
    return 0;
}
