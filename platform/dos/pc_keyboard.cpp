// The keyboard on the PC: BIOS INT 16h, the BIOS data area, ports 60h, 61h
// and 64h (the keyboard controller) and the interrupt controller's command
// port.
#include "platform/dos/dos_platform.h"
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

// keyboardPort disabled the keyboard interface; delivery enables it again.
bool keyboardHeld = false;

// A command to the keyboard controller (port 64h), once it has taken the
// last one (status bit 1 clear). Bounded, should no controller answer.
void controllerCommand(uint8_t command) {
    for (uint16_t i = 0; i < 0xFFFF && (pc::inb(0x64) & 0x02) != 0; ++i) {
    }
    pc::outb(0x64, command);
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

// The byte is read twice: here, then by the BIOS. Once port 60h has been
// read, the controller may take the next byte from the keyboard (a
// millisecond later on a PC, or when QEMU's throttle ends), and the BIOS
// would read that one instead: a grey key's prefix lost, a key taken twice.
// Anything slow between the two reads (a timer interrupt, a handler further
// down the chain, a busy host under an emulator) opens that gap. So the
// keyboard interface stays disabled (command ADh) from this read until the
// keystroke is delivered; the keyboard keeps its keys meanwhile.
uint8_t keyboardPort() {
    controllerCommand(0xAD);
    keyboardHeld = true;
    return pc::inb(0x60);
}

void releaseKeyboard() {
    if (!keyboardHeld) return;
    keyboardHeld = false;
    controllerCommand(0xAE);
}

void acknowledgeKey() {
    const uint8_t control = pc::inb(0x61);
    pc::outb(0x61, control | 0x80);
    pc::outb(0x61, control);
    pc::cli();
    pc::outb(0x20, 0x20);
    pc::sti();
    releaseKeyboard();
}

}  // namespace platform
