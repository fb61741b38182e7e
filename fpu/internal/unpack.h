#pragma once

#include <bit>
#include <cstdint>

#include "fpu/extended.h"
#include "fpu/internal/round_pack.h"

// A finite non-zero extended value as an exact unpacked one, denormals
// normalized. The caller has ruled out zeros, infinities and NaNs.
inline unpacked_value unpack_finite(extended x) {
    unpacked_value v;
    v.negative = extended_negative(x);
    const int biased = extended_biased_exponent(x);
    if (biased == 0) {
        const int shift = std::countl_zero(x.significand);
        v.significand = x.significand << shift;
        v.exponent = 1 - extended_bias - shift;
    } else {
        v.significand = x.significand;
        v.exponent = biased - extended_bias;
    }
    return v;
}
