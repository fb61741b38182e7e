# void careless_services_on(void), void careless_services_off(void): point
# the vectors of the video services (int 10h) and of DOS (int 21h) at
# handlers that pass each call on and then keep nothing a caller may not
# count on: of the general registers, only the 16-bit halves of AX to DX
# (which hold the results) and the flags come back as the service left
# them. The upper halves of EAX to EDX, all of ESI, EDI and EBP, and DS and
# ES come back changed, as from a BIOS, a DOS or a resident program that
# never heard of 386 registers and is careless with the rest.
#
# The vectors are written in place (segment 0, with interrupts off), so
# that the handlers are not asked to set themselves up.

        .code16
        .text
        .globl  careless_services_on
careless_services_on:
        xorw    %ax, %ax
        movw    %ax, %fs
        cli
        movl    %fs:0x40, %eax
        movl    %eax, %cs:old_video
        movl    %fs:0x84, %eax
        movl    %eax, %cs:old_dos
        movw    $careless_video, %fs:0x40
        movw    %cs, %fs:0x42
        movw    $careless_dos, %fs:0x84
        movw    %cs, %fs:0x86
        sti
        retl

        .globl  careless_services_off
careless_services_off:
        xorw    %ax, %ax
        movw    %ax, %fs
        cli
        movl    %cs:old_video, %eax
        movl    %eax, %fs:0x40
        movl    %cs:old_dos, %eax
        movl    %eax, %fs:0x84
        sti
        retl

# Each handler calls the service as the vector would have (the flags, then
# a far call), then spoils what it may and returns the flags the service
# set, with interrupts on again, as DOS itself returns.
careless_video:
        pushfw
        lcallw  *%cs:old_video
        jmp     spoil
careless_dos:
        pushfw
        lcallw  *%cs:old_dos
spoil:
        pushfw
        rorl    $16, %eax
        movw    $0xdead, %ax
        rorl    $16, %eax
        rorl    $16, %ebx
        movw    $0xdead, %bx
        rorl    $16, %ebx
        rorl    $16, %ecx
        movw    $0xdead, %cx
        rorl    $16, %ecx
        rorl    $16, %edx
        movw    $0xdead, %dx
        rorl    $16, %edx
        movl    $0xdeadbeef, %esi
        movl    $0xdeadbeef, %edi
        movl    $0xdeadbeef, %ebp
        # The BIOS's own segment: what is read through it is nonsense, and
        # what is written is lost.
        pushw   $0xf000
        popw    %ds
        pushw   $0xf000
        popw    %es
        popfw
        sti
        lretw   $2

        .bss
old_video:
        .skip   4
old_dos:
        .skip   4

        .section .note.GNU-stack, "", @progbits
