# Start-up of a tiny-model DOS program (a .COM): DOS has loaded the image
# at offset 100h of one segment, right after the program segment prefix,
# with CS, DS, ES and SS all naming that segment.
#
# Before the compiled code may run, the machine must be one it can run on:
# the C++ code is 386 code (32-bit registers in real mode), and its data
# and stack fill the whole 64 KiB segment. Both checks use only 8086
# instructions, so that an older machine hears why instead of hanging.

        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        cld
        # FLAGS bits 12-15: an 8086 or 80186 always sets them, an 80286 in
        # real mode always clears them; only a 386 or later lets them change.
        pushf
        pop     %ax
        mov     %ax, %cx
        and     $0x0fff, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xf000, %ax
        cmp     $0xf000, %ax
        je      .Lneeds_386
        or      $0xf000, %cx
        push    %cx
        popf
        pushf
        pop     %ax
        test    $0xf000, %ax
        jz      .Lneeds_386
        and     $0x0fff, %cx
        push    %cx
        popf

        # The word at offset 2 of the program segment prefix is the first
        # paragraph beyond the memory DOS gave us; the segment needs all of
        # its 1000h paragraphs.
        mov     %cs, %ax
        mov     2, %bx
        sub     %ax, %bx
        cmp     $0x1000, %bx
        jb      .Lneeds_memory

        # The stack starts at the very top of the segment: the first push
        # wraps SP round to FFFCh. The compiled code addresses the stack
        # through ESP, so its upper half must be zero.
        xorl    %esp, %esp
        xorl    %ebp, %ebp

        # Static storage the image does not hold starts out zero.
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb

        calll   main
        mov     $0x4c, %ah
        int     $0x21

.Lneeds_386:
        mov     $needs_386, %dx
        mov     $needs_386_length, %cx
        jmp     .Lrefuse
.Lneeds_memory:
        mov     $needs_memory, %dx
        mov     $needs_memory_length, %cx
.Lrefuse:
        mov     $0x40, %ah
        mov     $2, %bx
        int     $0x21
        mov     $0x4c01, %ax
        int     $0x21

        .section .rodata.start, "a"
needs_386:
        .ascii  "zembrisk: needs a 386 or later processor\r\n"
        .set    needs_386_length, . - needs_386
needs_memory:
        .ascii  "zembrisk: needs 64 KiB of free memory\r\n"
        .set    needs_memory_length, . - needs_memory

        # Real mode knows no protection: say so, rather than let the linker
        # guess.
        .section .note.GNU-stack, "", @progbits
