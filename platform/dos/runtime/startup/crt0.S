// Entry of a Numlet .COM program: lays out memory, runs the constructors,
// sets up floating point and calls dosMain(); and the two DOS calls that
// test programs need to report and finish (write, terminate).
//
// DOS enters a .COM with CS = DS = ES = SS = the program segment prefix and
// IP = 100h. The compiled code addresses through 32-bit registers, so the
// upper half of ESP must be zero before the first stack access.

    .code16

    .section .text.crt0, "ax"
    .globl _start
_start:
    movl    $__stack_top, %esp      // our own stack, at the top of the layout
    movzwl  %sp, %esp               // 10000h becomes 0: SP wraps as DOS's does
    cld

    // Shrink the memory block to exactly the layout (ES = PSP here).
    movl    $(__stack_top + 15), %ebx
    shrl    $4, %ebx
    movb    $0x4a, %ah
    int     $0x21

    // Clear the zero-filled data.
    movw    $__bss_start, %di
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb

    // Constructors: 32-bit near pointers. ESI survives the calls.
    movl    $__init_array_start, %esi
1:  cmpl    $__init_array_end, %esi
    jae     2f
    calll   *(%esi)
    addl    $4, %esi
    jmp     1b
2:
    calll   dosrtSetUpFloat
    calll   dosMain
    movw    $0x4c00, %ax            // dosMain returned: exit code 0
    int     $0x21

// void dosExit(uint8_t code): INT 21h function 4Ch.
    .section .text.dosExit, "ax"
    .globl dosExit
dosExit:
    movb    4(%esp), %al
    movb    $0x4c, %ah
    int     $0x21
    jmp     dosExit                 // not reached

// int dosWrite(uint16_t handle, const void* data, uint16_t length):
// INT 21h function 40h. Bytes written, or -1 on a DOS error.
    .section .text.dosWrite, "ax"
    .globl dosWrite
dosWrite:
    pushl   %ebx
    movl    8(%esp), %ebx
    movl    12(%esp), %edx
    movl    16(%esp), %ecx
    movb    $0x40, %ah
    int     $0x21
    jc      1f
    movzwl  %ax, %eax
    popl    %ebx
    retl
1:  movl    $-1, %eax
    popl    %ebx
    retl
