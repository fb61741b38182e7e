# int dos_exec(const char* path, void* parameter_block): runs a program
# through DOS (int 21h, AX=4B00h) and returns 0, or DOS's error number.
#
# DOS 2 returns from a program with every register lost, the stack
# included; later versions keep SS:SP, but not every one is careful about
# it. So the stack pointer is kept in the code segment, which in a tiny-model
# program is also the segment of everything else.

        .code16
        .text
        .globl  dos_exec
dos_exec:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %edx
        movl    24(%esp), %ebx
        movl    %esp, %cs:saved_stack
        movw    $0x4b00, %ax
        int     $0x21
        # Moves leave the carry flag as DOS set it.
        movw    %cs, %bp
        movw    %bp, %ds
        movw    %bp, %es
        movw    %bp, %ss
        movl    %cs:saved_stack, %esp
        jc      1f
        xorl    %eax, %eax
        jmp     2f
1:      movzwl  %ax, %eax
2:      popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .bss
saved_stack:
        .skip   4

        .section .note.GNU-stack, "", @progbits
