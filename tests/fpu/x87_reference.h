#pragma once

// The host's own 80-bit unit, as an independent reference for the software
// one. Only x86 compilers with a 64-bit-significand long double have it.
#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && defined(__GNUC__)
#define ZEMBRISK_HAVE_X87_REFERENCE 1

#include <array>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <cpuid.h>

#include "fpu/extended.h"
#include "fpu/single.h"

inline long double to_host(extended x) {
    long double h = 0;
    std::memcpy(&h, &x, 10);
    return h;
}

inline extended from_host(long double h) {
    extended x{};
    std::memcpy(&x, &h, 10);
    return x;
}

// The coprocessor's exception flags use the same bit positions as ours.
inline void x87_clear_flags() {
    asm volatile("fnclex");
}

inline unsigned x87_flags() {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=am"(status));
    return status & 0x7fu;
}

inline long double x87_divide(long double a, long double b) {
    volatile long double va = a;
    volatile long double vb = b;
    volatile long double q = va / vb;
    return q;
}

// Singles go to and from the coprocessor by its own loads and stores, never
// as a C++ float: on i386 a float may travel through the coprocessor's
// stack (a return value, an unoptimised copy), and loading one there raises
// the denormal flag for a denormal and quiets a signaling NaN.
inline single x87_narrow(long double a) {
    single x{};
    asm volatile("fstps %0" : "=m"(x.bits) : "t"(a) : "st");
    return x;
}

inline long double x87_widen(single x) {
    long double w = 0;
    asm volatile("flds %1" : "=t"(w) : "m"(x.bits));
    return w;
}

// qemu's x87 emulation raises no denormal flag where an operand is
// denormal (loading a denormal single, dividing by a denormal), which the
// processor always does. Under qemu the processor names itself so in its
// brand string ("QEMU TCG CPU ...", "QEMU Virtual CPU ...").
inline bool x87_under_qemu() {
    std::array<unsigned, 12> brand{};
    unsigned* word = brand.data();
    for (unsigned leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf, word += 4) {
        if (__get_cpuid(leaf, word, word + 1, word + 2, word + 3) == 0) {
            return false;
        }
    }
    std::array<char, sizeof brand> text{};
    std::memcpy(text.data(), brand.data(), sizeof brand);
    return std::string_view(text.data(), text.size()).starts_with("QEMU");
}
#endif
