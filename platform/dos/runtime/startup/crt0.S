// Entry of a Numlet .COM program: lays out memory, runs the constructors,
// sets up floating point and calls dosMain(); and the two DOS calls that
// test programs need to report and finish (write, terminate).
//
// DOS enters a .COM with CS = DS = ES = SS = the program segment prefix and
// IP = 100h. The compiled code addresses through 32-bit registers, so the
// upper half of ESP must be zero before the first stack access. Only the
// jump at 100h is resident; the start-up itself lies in the transient part
// (com.ld), given back to DOS by a program that stays resident.

    .code16

    .section .text.entry, "ax"
    .globl _start
_start:
    jmp     startup

    .section .transient.startup, "ax"
startup:
    movzwl  %sp, %esp               // DOS's stack, inside our block
    cld

    // Our block must hold the whole layout before the stack moves to its
    // top: with less memory free than that, say so and end (code 8).
    movw    %cs, %ax
    decw    %ax
    movw    %ax, %es                // the block's header, just below the PSP
    movw    %es:3, %ax              // its size in paragraphs
    movw    %cs, %bx
    movw    %bx, %es
    cmpw    $__layout_paragraphs, %ax
    jb      no_memory

    movl    $__stack_top, %esp      // our own stack, at the top of the layout
    movzwl  %sp, %esp               // 10000h becomes 0: SP wraps as DOS's does

    // Shrink the memory block to exactly the layout (ES = PSP).
    movw    $__layout_paragraphs, %bx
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

no_memory:
    movw    $no_memory_text, %dx
    movb    $0x09, %ah
    int     $0x21
    movw    $0x4c08, %ax
    int     $0x21

no_memory_text:
    .ascii  "Not enough memory\r\n$"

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
