#include <bit>
#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/operations.h"
#include "fpu/unpack.h"

namespace {

std::uint32_t narrow_bits(extended x, rounding_mode mode) {
    const std::uint32_t sign = extended_negative(x) ? 0x80000000u : 0u;
    if (extended_is_nan(x)) {
        bool signaling = false;
        const extended quiet = quiet_nan(x, signaling);
        if (signaling) {
            fpu_raise(flag_invalid);
        }
        // The payload keeps its top bits; the quiet bit is among them.
        return sign | 0x7f800000u |
               static_cast<std::uint32_t>((quiet.significand >> 40) & 0x007fffffu);
    }
    if (extended_is_infinity(x)) {
        return sign | 0x7f800000u;
    }
    if (extended_is_zero(x)) {
        return sign;
    }
    // The coprocessor's store does not count a denormal source as a
    // denormal operand: it only rounds it (to zero, here).
    return round_pack_single(unpack_finite(x), mode);
}

} // namespace

float narrow_to_single(extended x) {
    return std::bit_cast<float>(narrow_bits(x, rounding_mode::nearest_even));
}

float truncate_to_single(extended x) {
    return std::bit_cast<float>(narrow_bits(x, rounding_mode::toward_zero));
}
