#pragma once

// A call into DOS or the BIOS through a software interrupt, from a
// tiny-model program built of 386 code.
//
// What such a call keeps is a matter of trust: a BIOS may lose BP, and even
// DS, in its video services; code written for the 8086 knows nothing of
// the upper halves of the 32-bit registers the compiled code lives in; and
// a resident program hooked into the vector may change anything. So the
// compiler is told that the call changes every register it may hold a
// value in (EAX to EDX, which carry the call's registers in and out, and
// ESI and EDI), and what cannot be named to it is kept on the stack across
// the call: EBP, which may be the frame pointer, and DS and ES, which the
// compiled code takes to name its one segment.

#include <cstdint>

struct interrupt_registers {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
    // The carry flag as the call left it: how DOS says that it failed.
    bool carry = false;
};

// Always inline: once the registers are the caller's own variables, the
// record costs nothing; passed and returned, it costs more than the call.
template <std::uint8_t vector>
[[gnu::always_inline]] inline interrupt_registers software_interrupt(interrupt_registers r) {
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "int %[vector]\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(r.eax), "+b"(r.ebx), "+c"(r.ecx), "+d"(r.edx), "=@ccc"(r.carry)
                 : [vector] "i"(vector)
                 : "esi", "edi", "memory");
    return r;
}
