/* Memory layout of a Numlet .COM program: loaded at offset 100h of its one
   64 KB segment, after the program segment prefix. In this order: a jump
   to the start-up; the resident part (code, read-only data, initialised
   data, zero-filled data, a 1-byte heap and a 4096-byte stack); then the
   transient part, the code and constants that run only before the program
   stays resident (the start-up, installation, the command line) and that
   it gives back to DOS when it does. The start-up shrinks the DOS memory
   block to __layout_paragraphs; a resident program keeps
   __resident_paragraphs of it (offsets count from the PSP at 0). */
OUTPUT_FORMAT(elf32-i386)   /* for --gc-sections; objcopy makes the flat image */
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.text.entry)) }   /* _start must sit at 100h */

    __text_start = .;
    .text : {
        EXCLUDE_FILE(*platform_dos_install_*.o *shell_install.cpp.o *startup_float_setup_*.o)
          *(.text.unlikely .text.unlikely.* .text.startup .text.startup.* .text .text.*)
    }
    __text_end = .;

    .rodata : {
        EXCLUDE_FILE(*platform_dos_install_*.o *shell_install.cpp.o *startup_float_setup_*.o)
          *(.rodata .rodata.*)
    }

    .data : {
        __data_start = .;
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
        *(.data .data.*)
        . = ALIGN(2);
        __data_end = .;
    }

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }

    __heap_start = ABSOLUTE(.);
    . += 1;
    __heap_end = ABSOLUTE(.);
    . = ALIGN(2);
    __stack_bottom = ABSOLUTE(.);
    . += 4096;
    __stack_top = ABSOLUTE(.);
    __resident_paragraphs = (__stack_top + 15) / 16;   /* what stays resident */

    /* In the file after the zero-filled data and the stack, as zeros. */
    . = ALIGN(16);
    __transient_start = ABSOLUTE(.);
    .transient : {
        *(.transient.startup)
        *platform_dos_install_*.o(.text .text.* .rodata .rodata.*)
        *shell_install.cpp.o(.text .text.* .rodata .rodata.*)
        *startup_float_setup_*.o(.text .text.* .rodata .rodata.*)
    }
    __transient_end = ABSOLUTE(.);
    __layout_paragraphs = (__transient_end + 15) / 16;   /* what the block holds at first */

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) *(.dtors) }
}

/* The resident part never refers to the transient one, which DOS takes back. */
NOCROSSREFS_TO(.transient .text .rodata .data)

ASSERT(__transient_end <= 0x10000, "the program does not fit in one 64 KB segment")
