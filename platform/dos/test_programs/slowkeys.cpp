// SLOWKEYS.COM: a slow link in the keyboard chain. It stays resident on
// INT 9 and, before handing each keystroke on to the handler it found,
// waits until the keyboard controller holds a byte that nobody has read yet
// (port 64h bit 0) or timer channel 0 has counted 9600 (8 ms in mode 2,
// 4 ms in mode 3). A handler loaded after it that reads port 60h and then
// chains thus gives the controller time to take the keyboard's next byte
// before the BIOS reads the port, as a slow timer interrupt or a busy
// emulator host may on their own. When nobody has read the port yet it
// waits for nothing. It cannot be unloaded.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

extern "C" {
void slowKeysEntry();
uint16_t slowKeysPrevious[2];   // offset, segment of the INT 9 handler found
}

// Interrupts stay disabled throughout, so nothing else uses the timer's
// latch. BX: counts elapsed, DX: the last count read, SI: rounds left
// (should the timer stand still).
asm(R"(
        .pushsection .text.slowKeysEntry,"ax"
        .code16
        .globl  slowKeysEntry
slowKeysEntry:
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %dx
        pushw   %si
        call    slowKeysCount
        movw    %ax, %dx
        xorw    %bx, %bx
        movw    $60000, %si
1:      inb     $0x64, %al
        testb   $1, %al
        jnz     2f
        call    slowKeysCount
        movw    %dx, %cx
        subw    %ax, %cx            # the channel counts down
        movw    %ax, %dx
        addw    %cx, %bx
        jc      2f
        cmpw    $9600, %bx
        jae     2f
        decw    %si
        jnz     1b
2:      popw    %si
        popw    %dx
        popw    %cx
        popw    %bx
        popw    %ax
        ljmpw   *%cs:slowKeysPrevious

// AX = timer channel 0's count, latched.
slowKeysCount:
        movb    $0, %al
        outb    %al, $0x43
        inb     $0x40, %al
        movb    %al, %ah
        inb     $0x40, %al
        xchgb   %al, %ah
        ret
        .code16gcc
        .popsection
)");

extern "C" void dosMain() {
    pc::Registers r;
    r.ax = 0x3509;
    pc::interruptCall<0x21>(r);
    slowKeysPrevious[0] = r.bx;
    slowKeysPrevious[1] = r.es;
    r.ax = 0x2509;
    r.dx = uint16_t(reinterpret_cast<uintptr_t>(slowKeysEntry));
    pc::interruptCall<0x21>(r);
    static const char loaded[] = "SLOWKEYS on INT 9\r\n";
    dosWrite(1, loaded, sizeof loaded - 1);
    r.ax = 0x3100;
    r.dx = uint16_t((reinterpret_cast<uintptr_t>(__stack_top) + 15) / 16);
    pc::interruptCall<0x21>(r);
}
