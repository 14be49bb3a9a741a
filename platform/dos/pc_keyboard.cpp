// The keyboard on the PC: BIOS INT 16h, the BIOS data area, ports 60h, 61h
// and the interrupt controller's command port.
#include "platform/dos/pc_io.h"
#include "shell/platform.h"

namespace platform {

namespace {

// keyWaiting found a key that readKey has not taken yet. A second copy of
// the program, popping up inside a keyboard interrupt between the two
// calls, can take that key first; readKey must not then wait in the BIOS
// for one that never comes while Num Lock is already off.
bool keyPromised = false;

bool bufferEmpty() {
    return pc::farRead16(pc::biosDataSegment, pc::keyBufferHeadOffset) ==
           pc::farRead16(pc::biosDataSegment, pc::keyBufferTailOffset);
}

uint16_t biosReadKey() {
    pc::Registers r;
    r.ax = 0x0000;
    pc::interruptCall<0x16>(r);
    return r.ax;
}

}  // namespace

bool keyWaiting() {
    keyPromised = !bufferEmpty();
    return keyPromised;
}

uint16_t readKey() {
    if (!keyPromised) return biosReadKey();   // a prompt: wait for the key
    keyPromised = false;
    // The test and the read together, so the key cannot go in between.
    pc::cli();
    const uint16_t key = bufferEmpty() ? 0 : biosReadKey();   // 0: no key
    pc::sti();
    return key;
}

uint16_t keyBufferHead() { return pc::farRead16(pc::biosDataSegment, pc::keyBufferHeadOffset); }
uint16_t keyBufferTail() { return pc::farRead16(pc::biosDataSegment, pc::keyBufferTailOffset); }

bool numLockOn() {
    return (pc::farRead8(pc::biosDataSegment, pc::shiftFlagsOffset) & 0x20) != 0;
}

uint8_t keyboardPort() { return pc::inb(0x60); }

void acknowledgeKey() {
    const uint8_t control = pc::inb(0x61);
    pc::outb(0x61, control | 0x80);
    pc::outb(0x61, control);
    pc::cli();
    pc::outb(0x20, 0x20);
    pc::sti();
}

}  // namespace platform
