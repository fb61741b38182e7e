#pragma once

// The host's own 80-bit coprocessor, as a reference worked out apart from
// the software unit. Only x86 compilers with a 64-bit-significand long
// double and GNU inline assembly have it; elsewhere ZEMBRISK_HAVE_X87_REFERENCE
// stays undefined and the comparisons that need it are skipped.
#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && defined(__GNUC__)
#define ZEMBRISK_HAVE_X87_REFERENCE 1

#include <array>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <cpuid.h>

#include "fpu/extended.h"
#include "fpu/single.h"

// The unit's extended record is the coprocessor's 80-bit memory format.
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

// The coprocessor's exception flags use the same bit positions as the
// unit's.
inline void x87_clear_flags() {
    asm volatile("fnclex");
}

inline unsigned x87_flags() {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=am"(status));
    return status & 0x7fu;
}

// So do the C library's exception bits on x86.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
              FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20);

// The C library's strtold, with the exceptions it raised and whether it
// set errno to ERANGE. glibc's is correctly rounded (to nearest, the
// default mode) and raises the right flags; mingw-w64's is neither, so its
// users also ask for __GLIBC__.
struct x87_conversion {
    long double value;
    unsigned flags;
    bool range_error;
};

inline x87_conversion x87_strtold(const char* text) {
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double value = std::strtold(text, nullptr);
    const auto flags = static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT));
    return {value, flags, errno == ERANGE};
}

// Control words with every exception masked and a 64-bit significand:
// rounding to nearest even (the coprocessor's state after FINIT), or
// chopping toward zero.
inline constexpr std::uint16_t x87_control_nearest = 0x037f;
inline constexpr std::uint16_t x87_control_chop = 0x0f7f;

// Sets the coprocessor to what the software unit models: a 64-bit
// significand, rounding to nearest even, every exception masked so that it
// only raises flags.
inline void x87_use_extended_precision() {
    asm volatile("fldcw %0" : : "m"(x87_control_nearest));
}

// volatile keeps the operation on the coprocessor, with its flags raised
// right here.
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
inline long double x87_widen(single x) {
    long double w = 0;
    asm volatile("flds %1" : "=t"(w) : "m"(x.bits));
    return w;
}

// The store to single (FST) under the given control word, which is put
// back afterwards.
inline single x87_store_single(long double value, std::uint16_t control) {
    std::uint16_t saved = 0;
    single stored{};
    asm volatile("fnstcw %1\n\t"
                 "fldcw %3\n\t"
                 "fsts %0\n\t"
                 "fldcw %1"
                 : "=m"(stored.bits), "=m"(saved)
                 : "t"(value), "m"(control));
    return stored;
}

inline single x87_narrow(long double value) {
    return x87_store_single(value, x87_control_nearest);
}

inline single x87_truncate(long double value) {
    return x87_store_single(value, x87_control_chop);
}

// The single a reply's value narrows to, by its magnitude: from 2^128 an
// infinity, from 2^127 chopped so that it stays finite, from 2^-149 rounded
// to nearest, below that a zero, each with the value's sign. Only the
// stores raise flags.
inline single x87_narrow_reply(long double value) {
    const long double magnitude = std::fabs(value);
    const bool negative = std::signbit(value);
    if (magnitude >= 0x1p128L) {
        return signed_single(negative, single_infinity);
    }
    if (magnitude >= 0x1p127L) {
        return x87_truncate(value);
    }
    if (magnitude >= 0x1p-149L || std::isnan(value)) {
        return x87_narrow(value);
    }
    return signed_single(negative, 0);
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
