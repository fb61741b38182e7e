#pragma once

#include <cfloat>

// Where long double is the x87 80-bit format, the C library's strtold and
// the coprocessor itself give the expected values independently of the
// software unit. Elsewhere the fuzz targets check everything but the bits.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define ZEMBRISK_FUZZ_HOST_EXTENDED 1

// The coprocessor's store to single: one rounding, to nearest even, with
// its exception flags raised right here.
inline float coprocessor_to_single(long double x) {
    volatile long double wide = x;
    volatile auto narrow = static_cast<float>(wide);
    return narrow;
}
#endif
