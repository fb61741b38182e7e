/*
 * Widens a single to an extended without rounding, since each finite single fits exactly. Flags
 * for the load are raised first; then the exponent field picks infinity or NaN, zero or denormal,
 * or a normal number.
 */
#include <bit>
#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "fpu/single.h"

extended widen_single(single x) {
    const std::uint32_t bits = x.bits;
    const unsigned load_flags = single_load_flags(bits);
    if (load_flags != 0) {
        fpu_raise(load_flags);
    }
    const bool negative = (bits & single_sign_bit) != 0;
    const std::uint32_t biased = (bits & single_exponent_mask) >> single_fraction_bits;
    const std::uint32_t fraction = bits & single_fraction_mask;
    if (biased == single_max_biased) {
        return fraction == 0 ? extended_infinity(negative) : nan_from_single(bits);
    }
    if (biased == 0) {
        if (fraction == 0) {
            return extended_zero(negative);
        }
        // fraction * 2^-149, with its leading one moved up to bit 63.
        const int shift = std::countl_zero(fraction) + 32;
        // For the smallest denormal, fraction 1, shift is 31 + 32 = 63 and the exponent stays
        // -149.
        const int exponent = single_denormal_exponent + 63 - shift;
        return make_extended(negative, static_cast<std::uint16_t>(exponent + extended_bias),
                             std::uint64_t{fraction} << shift);
    }
    // The implied integer bit becomes explicit here and moves from bit 23 to bit 63.
    constexpr int to_top = extended_precision - single_precision;
    return make_extended(
        negative,
        static_cast<std::uint16_t>(static_cast<int>(biased) - single_bias + extended_bias),
        (std::uint64_t{fraction} | single_integer_bit) << to_top);
}
