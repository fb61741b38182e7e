#include "console/dos/software_interrupt.h"
#include "parts.h"

// Asks DOS for its version: what the call puts on the stack goes below
// this frame.
int asks_dos(int n) {
    interrupt_registers r;
    r.eax = 0x3000U + static_cast<unsigned>(n & 1);
    r = software_interrupt<0x21>(r);
    return static_cast<int>(r.eax & 0xFFU);
}
