// The keyboard on the PC: BIOS INT 16h, the BIOS data area, ports 60h, 61h
// and the interrupt controller's command port.
#include "platform/dos/pc_io.h"
#include "shell/platform.h"

namespace platform {

bool keyWaiting() {
    return pc::farRead16(pc::biosDataSegment, pc::keyBufferHeadOffset) !=
           pc::farRead16(pc::biosDataSegment, pc::keyBufferTailOffset);
}

uint16_t readKey() {
    pc::Registers r;
    r.ax = 0x0000;
    pc::interruptCall<0x16>(r);
    return r.ax;
}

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
