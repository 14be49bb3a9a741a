// Smallest check of the start-up: constructors ran, zero-filled data is
// zero, the memory block was shrunk to the layout, the floating-point kind
// chosen, and output reaches the file.
#include "platform/dos/pc_io.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/runtime/startup/float_kind.h"

namespace {

struct Constructed {
    int value;
    Constructed() : value(42) {}
};
Constructed constructed;
int zeroFilled[64];

void put(const char* text)
{
    uint16_t n = 0;
    while (text[n] != 0)
        ++n;
    dosWrite(1, text, n);
}

// Paragraph count of our memory block, from its header just below the PSP.
uint16_t blockParagraphs()
{
    return pc::farRead16(uint16_t(pc::programSegment() - 1), 3);
}

}  // namespace

void dosMain()
{
    put(constructed.value == 42 ? "constructors ran\r\n" : "constructors did not run\r\n");
    bool clear = true;
    for (int v : zeroFilled)
        clear = clear && v == 0;
    put(clear ? "zero-filled\r\n" : "not zero-filled\r\n");
    const uint32_t expected = (reinterpret_cast<uint32_t>(__transient_end) + 15) / 16;
    put(blockParagraphs() == expected ? "block shrunk\r\n" : "block not shrunk\r\n");
    put(dosrtUseX87 ? "x87\r\n" : "software\r\n");
    dosExit(0);
}
