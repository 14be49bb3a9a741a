// What the start-up offers a .COM program and expects from it.
#pragma once

#include <cstdint>

// For functions written in assembly that take arguments: all of them on the
// stack, removed by the caller, whatever convention the rest of the build
// uses (cmake/Dos16.cmake).
#define DOS_STACK_ARGUMENTS __attribute__((cdecl, regparm(0)))

extern "C" {

// Defined by each program: called once memory, the zero-filled data, the
// constructors and floating point are set up. Returning ends the program
// with exit code 0 (a resident program never returns).
void dosMain();

// INT 21h function 4Ch: ends the program with `code`.
[[noreturn]] DOS_STACK_ARGUMENTS void dosExit(uint8_t code);

// INT 21h function 40h: writes `length` bytes to DOS file `handle`
// (1 = standard output). Bytes written, or -1 on a DOS error.
DOS_STACK_ARGUMENTS int dosWrite(uint16_t handle, const void* data, uint16_t length);

// Boundaries of the memory layout, as offsets in the program's segment
// (the linker script defines them). Take their addresses, never their values.
extern char __text_start[], __text_end[];
extern char __data_start[], __data_end[];
extern char __bss_start[], __bss_end[];
extern char __heap_start[], __heap_end[];
extern char __stack_bottom[], __stack_top[];
extern char __transient_start[], __transient_end[];   // the start-up and installation

}  // extern "C"
