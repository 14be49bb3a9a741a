// Keyboard bytes, idle calls, InDOS changes and video modes through the real
// keyboard and idle handlers and the in-memory BIOS, with the calculator
// popping up among them: after every interrupt from outside, `busy` is 0 and
// every cell and the cursor are as before; every byte went either to the
// BIOS or was consumed; a movement key's release always reaches the BIOS;
// the calculator never polls with interrupts off.
//
// Input: each byte is a keyboard byte, except
//   F8 B     the keyboard byte B (any value, F8..FD included)
//   F9       pass (a main-loop pass, or pause, in which no byte arrives)
//   FA       idle (INT 28h)
//   FB FC    InDOS set, cleared
//   FD M     video mode M
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/pop_up.h"
#include "tests/fuzz/machine_checks.h"

namespace {

std::vector<scan::Item> readScript(fuzz::ByteReader& in) {
    std::vector<scan::Item> items;
    while (!in.done()) {
        const uint8_t byte = in.next();
        switch (byte) {
            case 0xF8: items.push_back({scan::Item::byte, in.next()}); break;
            case 0xF9: items.push_back({scan::Item::pass, 0}); break;
            case 0xFA: items.push_back({scan::Item::idle, 0}); break;
            case 0xFB: items.push_back({scan::Item::inDosOn, 0}); break;
            case 0xFC: items.push_back({scan::Item::inDosOff, 0}); break;
            case 0xFD: items.push_back({scan::Item::videoMode, in.next()}); break;
            default: items.push_back({scan::Item::byte, byte}); break;
        }
    }
    return items;
}

bool isPlainMovementKey(uint8_t code) { return code == 0x17 || code == 0x24 || code == 0x25 || code == 0x32; }
bool isGreyMovementKey(uint8_t code) { return code == 0x48 || code == 0x4B || code == 0x4D || code == 0x50; }

// Each byte reached the BIOS or was consumed, not both; every release of a
// movement key (I J K M, or a grey arrow after E0h) reached the BIOS.
void checkDeliveries() {
    const std::vector<scan::ByteRecord>& records = scan::deliveries();
    for (size_t i = 0; i < records.size(); ++i) {
        const scan::ByteRecord& r = records[i];
        fuzz::check(r.passed != r.consumed, "a byte both passed on and consumed, or neither");
        const uint8_t code = r.byte & 0x7F;
        const bool afterPrefix = i > 0 && records[i - 1].byte == 0xE0;
        if ((r.byte & 0x80) && (isPlainMovementKey(code) || (afterPrefix && isGreyMovementKey(code))))
            fuzz::check(r.passed, "a movement key's release never reached the BIOS");
    }
}

fuzz::MachinePicture before;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    memory::reset();
    resetCalcState();
    scan::reset();
    calculatorRuns = 0;
    memory::setStarvedHandler(fuzz::failStarvedWait);
    fuzz::fillScreens(fuzz::mix(size));
    const uint64_t cursor = fuzz::mix(size + 1);
    memory::setCursor({uint8_t(cursor), uint8_t(cursor >> 8), uint8_t(cursor >> 16), uint8_t(cursor >> 24)});
    fuzz::takePicture(before);

    scan::setScript(readScript(in));
    while (scan::runNext()) {
        fuzz::check(calc.busy == 0, "busy is not 0 after an interrupt");
        fuzz::check(fuzz::asPictured(before), "a cell or the cursor changed with the calculator down");
        fuzz::check(!scan::pollsStalled(), "the calculator polled with interrupts off");
    }
    checkDeliveries();
    return 0;
}
