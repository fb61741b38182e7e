#pragma once

// The host's own 80-bit unit, as an independent reference for the software
// one. Only x86 compilers with a 64-bit-significand long double have it.
#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && defined(__GNUC__)
#define ZEMBRISK_HAVE_X87_REFERENCE 1

#include <cfenv>
#include <cstdint>
#include <cstring>

#include "fpu/extended.h"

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

inline float x87_narrow(long double a) {
    volatile long double va = a;
    volatile auto f = static_cast<float>(va);
    return f;
}

inline long double x87_widen(float f) {
    volatile float vf = f;
    volatile long double w = vf;
    return w;
}
#endif
