/* A tiny-model DOS program: one flat image that DOS loads at offset 100h
   of a segment shared by code, data and stack. The start-up comes first,
   since DOS jumps to the first byte; static storage without contents
   (.bss) follows the image and is zeroed by the start-up. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
EXTERN(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata.start)
        *(.rodata .rodata.*)
    }
    .data : {
        *(.data .data.*)
    }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    /* Nothing runs before main: a constructor would be left uncalled. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr)
        *(.fini_array .fini_array.* .dtors .dtors.*)
    }
}

ASSERT(SIZEOF(.init_array) == 0, "a static object needs a constructor; nothing would run it")
ASSERT(__bss_end <= 0x10000, "code, data and static storage overflow the 64 KiB segment")
