// Entry stubs for INT 9 and INT 28h, the switch to the pop-up's own stack,
// and the call of a previous handler as an interrupt would make it.
//
// Stacks. Compiled real-mode C++ addresses its locals through DS, so it may
// only run while SS is this program's segment. An interrupt arrives on
// whatever stack the interrupted code had:
//
//   * SS is another segment (a program, DOS, another resident program):
//     the stub leaves 12 bytes there (the interrupt's 6, DS, EAX) and moves
//     to `freeStackTop` in this program's interrupt stack, the lowest
//     interruptStackSize bytes of the program's 4096-byte stack (the pop-up
//     runs from ownStack near its top and stays well above them; the e2e
//     tests measure both depths).
//   * SS is already ours (a keyboard interrupt nesting into the calculator,
//     which runs on ownStack, or into one of our handlers): it stays on that
//     stack, below everything in use.
//
// `freeStackTop` is always below every frame of ours that may still be
// live. It starts at the top of the interrupt stack (set before the vectors
// are hooked). Whenever our code hands control to code that might move to a
// stack of its own, it lowers `freeStackTop` below its own frames and puts
// the old value back once control returns, so nesting stays strictly
// last-in first-out:
//   * chainInterrupt (the previous handler, with room left for what that
//     handler pushes on our stack before it moves off it);
//   * runOnOwnStack (while the calculator runs on ownStack, the frames of
//     the handler that started it stay untouched on the interrupt stack;
//     the BIOS calls the calculator makes meanwhile are covered by this).
// A second copy of the program has its own segment, so to it the first
// copy's stack is a foreign one and each copy keeps to its own stacks.
//
// The interrupted SS:ESP is kept on our stack as a 48-bit pointer and put
// back with one LSS, so the way back needs no scratch memory. Interrupts
// stay disabled from the entry until the handler enables them, and from
// the handler's return to the IRET.

        .code16
        .text

        .set chainReserve, 128        // bytes a previous handler may push on our stack

// Enters with the interrupt frame on the interrupted stack; leaves with all
// registers saved on one of ours, DS = ES = SS = this segment, ESP's upper
// half zero and DF clear.
.macro ENTER_HANDLER
        pushw   %ds
        pushl   %eax
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ss, %ax
        cmpw    programSegment, %ax
        je      1f
        movw    %ax, enteringSegment       // foreign stack: move to ours
        movl    %esp, enteringPointer
        movw    %ds, %ax
        movw    %ax, %ss
        movl    freeStackTop, %esp
        pushw   enteringSegment
        pushl   enteringPointer
        jmp     2f
1:      movzwl  %sp, %esp                  // already ours: stay below its use
        movl    %esp, %eax
        pushw   %ss
        pushl   %eax
2:      pushal
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ds, %ax
        movw    %ax, %es
        cld
.endm

// Puts everything back and returns from the interrupt.
.macro LEAVE_HANDLER
        cli
        popw    %gs
        popw    %fs
        popw    %es
        popal
        lssl    (%esp), %esp
        popl    %eax
        popw    %ds
        iret
.endm

        .globl  keyboardEntry
keyboardEntry:
        ENTER_HANDLER
        calll   numletKeyboardInterrupt
        LEAVE_HANDLER

        .globl  idleEntry
idleEntry:
        ENTER_HANDLER
        calll   numletIdleInterrupt
        LEAVE_HANDLER

// INT 2Fh, the multiplex interrupt: to the installation check on our
// function number (AL = 0) it answers AL = FFh and ES:DI = our
// ResidentRecord (resident_record.h); our number with another AL returns
// unchanged; every other call goes on to the handler found before.
        .set    previousMultiplex, residentRecord + 22
        .globl  multiplexEntry
multiplexEntry:
        cmpb    %cs:multiplexNumber, %ah
        jne     2f
        testb   %al, %al
        jne     1f
        movb    $0xFF, %al
        pushw   %cs
        popw    %es
        movw    $residentRecord, %di
1:      iret
2:      ljmpw   *%cs:previousMultiplex

// void chainInterrupt(const FarPointer* vector): flags pushed, interrupts
// off, far call through *vector; the handler returns with IRET. Every
// register is kept, upper halves included, since a 16-bit handler may not.
        .globl  chainInterrupt
chainInterrupt:
        movl    4(%esp), %eax
        pushl   freeStackTop
        pushal
        pushw   %es
        leal    -chainReserve(%esp), %edx
        movl    %edx, freeStackTop
        pushfw
        cli
        lcallw  *(%eax)
        popw    %es
        popal
        popl    freeStackTop
        retl

// void runOnOwnStack(void): to ownStack, numletPopUp(), back again.
// Interrupts are off only while a stack pair changes.
        .globl  runOnOwnStackEntry
runOnOwnStackEntry:
        pushl   freeStackTop
        cli
        movl    %esp, freeStackTop
        movl    %esp, interruptedStack
        movw    %ss, interruptedStack+4
        lssl    ownStack, %esp
        sti
        calll   numletPopUp
        cli
        lssl    interruptedStack, %esp
        sti
        popl    freeStackTop
        retl

        .data
        .balign 4
        .globl  freeStackTop
freeStackTop:
        .long   0
// 48-bit stack pointers for LSS: offset, then segment.
        .globl  ownStack
ownStack:
        .long   0
        .word   0
        .balign 4
interruptedStack:
        .long   0
        .word   0
        .balign 4
enteringPointer:
        .long   0
enteringSegment:
        .word   0
        .globl  programSegment
programSegment:
        .word   0
        .globl  multiplexNumber
multiplexNumber:
        .byte   0
