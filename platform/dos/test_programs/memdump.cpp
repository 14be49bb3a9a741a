// MEMDUMP.COM: "MEMDUMP NAME" writes the memory of the first resident
// program called NAME (its memory block, from the program segment prefix
// on) to DUMP.BIN, so a test can look at its data and stacks.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

// The command tail's first word, upper case, at most 8 characters.
void wantedName(char (&name)[9]) {
    const uint16_t psp = pc::programSegment();
    const uint8_t length = pc::farRead8(psp, 0x80);
    unsigned n = 0;
    for (uint8_t i = 0; i < length && n < 8; ++i) {
        char c = char(pc::farRead8(psp, 0x81u + i));
        if (c == ' ' && n == 0) continue;
        if (c == ' ' || c == '\r') break;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        name[n++] = c;
    }
    name[n] = '\0';
}

bool nameIs(uint16_t mcb, const char* name) {
    for (unsigned i = 0; i < 8; ++i) {
        const uint8_t c = pc::farRead8(mcb, 8 + i);
        if (c != uint8_t(name[i])) return false;
        if (c == 0) return true;
    }
    return true;
}

// INT 21h function 40h from another segment: DS:DX = segment:0.
void writeFar(int handle, uint16_t segment, uint16_t length) {
    uint16_t ax = 0x4000;
    asm volatile("pushw %%ds\n\tmovw %w4, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax) : "b"(uint16_t(handle)), "c"(length), "d"(uint16_t(0)), "r"(segment)
                 : "cc", "memory");
}

}  // namespace

extern "C" void dosMain() {
    char name[9];
    wantedName(name);
    pc::Registers r;
    r.ax = 0x5200;
    pc::interruptCall<0x21>(r);
    uint16_t mcb = pc::farRead16(r.es, uint16_t(r.bx - 2));
    for (unsigned blocks = 0; blocks < 500; ++blocks) {
        const uint16_t owner = pc::farRead16(mcb, 1);
        if (owner == mcb + 1 && nameIs(mcb, name)) {
            const int file = testdos::createFile("DUMP.BIN");
            uint16_t paragraphs = pc::farRead16(mcb, 3);
            uint16_t segment = owner;
            while (paragraphs > 0) {   // 32 KB at a time
                const uint16_t chunk = paragraphs > 0x800 ? 0x800 : paragraphs;
                writeFar(file, segment, uint16_t(chunk * 16));
                segment = uint16_t(segment + chunk);
                paragraphs = uint16_t(paragraphs - chunk);
            }
            testdos::closeFile(file);
            return;
        }
        if (pc::farRead8(mcb, 0) != 'M') break;
        mcb = uint16_t(mcb + 1 + pc::farRead16(mcb, 3));
    }
    dosExit(1);
}
