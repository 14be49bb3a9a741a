/* Memory layout of a Numlet .COM program: loaded at offset 100h of its one
   64 KB segment, after the program segment prefix. In this order: code,
   read-only data, initialised data, zero-filled data, a 1-byte heap and a
   4096-byte stack. The start-up shrinks the DOS memory block to
   __layout_paragraphs (offsets count from the PSP at 0). */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    __text_start = .;
    .text : {
        KEEP(*(.text.crt0))          /* _start must sit at 100h */
        *(.text.unlikely .text.unlikely.*)
        *(.text.startup .text.startup.*)
        *(.text .text.*)
    }
    __text_end = .;

    .rodata : { *(.rodata .rodata.*) }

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

    __heap_start = .;
    . += 1;
    __heap_end = .;
    . = ALIGN(2);
    __stack_bottom = .;
    . += 4096;
    __stack_top = .;
    __layout_paragraphs = (__stack_top + 15) / 16;   /* what the block keeps */

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) *(.dtors) }
}

ASSERT(__stack_top <= 0x10000, "the program does not fit in one 64 KB segment")
