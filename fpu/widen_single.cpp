#include <bit>
#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/operations.h"

extended widen_single(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    const std::uint32_t fraction = bits & 0x007fffffu;

    if (biased == 0xffu) {
        if (fraction == 0) {
            return extended_infinity(negative);
        }
        if ((fraction & 0x00400000u) == 0) {
            fpu_raise(flag_invalid);
        }
        return make_extended(negative, extended_max_biased,
                             extended_integer_bit | extended_quiet_bit |
                                 (std::uint64_t{fraction} << 40));
    }
    if (biased == 0) {
        if (fraction == 0) {
            return extended_zero(negative);
        }
        fpu_raise(flag_denormal);
        // fraction * 2^-149, with its leading one moved up to bit 63.
        const int shift = std::countl_zero(fraction) + 32;
        return make_extended(negative,
                             static_cast<std::uint16_t>(extended_bias - 118 - (shift - 32)),
                             std::uint64_t{fraction} << shift);
    }
    return make_extended(negative, static_cast<std::uint16_t>(biased - 127 + extended_bias),
                         (std::uint64_t{fraction} | 0x00800000u) << 40);
}
