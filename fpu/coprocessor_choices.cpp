/*
 * Settles what the x87-style operations give and report for NaNs, zero divisors and denormals.
 * propagate_nan raises its flag itself, while the functions ending in _flags only return bits and
 * leave raising them to the caller. The single conversions quiet every NaN they produce, so the
 * flags have to be taken from the operand before it is converted.
 */
#include "fpu/internal/coprocessor_choices.h"

#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/single.h"

namespace {

// The payload bits a single can carry sit right below the extended's
// integer bit.
constexpr int payload_shift = extended_precision - single_precision;

extended quiet_nan(extended x) {
    x.significand |= extended_integer_bit | extended_quiet_bit;
    return x;
}

bool is_signaling(extended x) {
    return extended_is_nan(x) && (x.significand & extended_quiet_bit) == 0;
}

bool is_single_nan(std::uint32_t bits) {
    // With the sign off, infinity has a zero fraction, so any larger pattern has a non-zero one.
    return (bits & ~single_sign_bit) > single_infinity;
}

} // namespace

extended invalid_operation_result() {
    return make_extended(true, extended_max_biased, extended_integer_bit | extended_quiet_bit);
}

// At least one operand must be a NaN: with none, a would come back with its quiet bit forced on.
extended propagate_nan(extended a, extended b) {
    if (is_signaling(a) || is_signaling(b)) {
        fpu_raise(flag_invalid);
    }
    if (!extended_is_nan(b)) {
        return quiet_nan(a);
    }
    if (!extended_is_nan(a)) {
        return quiet_nan(b);
    }
    // The significands are compared as they come, before either is quieted:
    // a quiet NaN's has the quiet bit set and a signaling one's has not, so
    // a quiet operand beats a signaling one whatever their payloads.
    if (a.significand != b.significand) {
        return quiet_nan(a.significand > b.significand ? a : b);
    }
    // Equal significands leave only the sign to differ, and the positive NaN wins.
    return quiet_nan(extended_negative(a) ? b : a);
}

unsigned division_operand_flags(extended dividend, extended divisor) {
    if (extended_is_zero(divisor)) {
        const bool finite_nonzero = !extended_is_infinity(dividend) && !extended_is_zero(dividend);
        // A zero divisor returns here, so a denormal dividend over zero reports the zero divide
        // alone.
        return finite_nonzero ? unsigned{flag_zero_divide} : 0u;
    }
    return extended_is_denormal(dividend) || extended_is_denormal(divisor) ? unsigned{flag_denormal}
                                                                           : 0u;
}

unsigned comparison_operand_flags(extended a, extended b) {
    // Quiet NaNs count too, unlike in propagate_nan.
    if (extended_is_nan(a) || extended_is_nan(b)) {
        return flag_invalid;
    }
    return extended_is_denormal(a) || extended_is_denormal(b) ? unsigned{flag_denormal} : 0u;
}

unsigned single_load_flags(std::uint32_t bits) {
    const std::uint32_t magnitude = bits & ~single_sign_bit;
    if (is_single_nan(bits)) {
        return (magnitude & single_quiet_bit) == 0 ? unsigned{flag_invalid} : 0u;
    }
    const bool denormal = magnitude != 0 && (magnitude & single_exponent_mask) == 0;
    return denormal ? unsigned{flag_denormal} : 0u;
}

unsigned single_store_flags(extended x) {
    return is_signaling(x) ? unsigned{flag_invalid} : 0u;
}

std::uint32_t nan_to_single(extended x) {
    // Quieting first keeps the fraction non-zero when the payload sits only in bits shifted out;
    // otherwise the result would read as infinity. Significand 0x8000000000000001 becomes
    // 0xC000000000000001, and a positive one gives 0x7FC00000.
    const extended quiet = quiet_nan(x);
    const std::uint32_t sign = extended_negative(x) ? single_sign_bit : 0u;
    return sign | single_exponent_mask |
           (static_cast<std::uint32_t>(quiet.significand >> payload_shift) & single_fraction_mask);
}

extended nan_from_single(std::uint32_t bits) {
    const std::uint64_t payload = std::uint64_t{bits & single_fraction_mask} << payload_shift;
    return make_extended((bits & single_sign_bit) != 0, extended_max_biased,
                         extended_integer_bit | extended_quiet_bit | payload);
}
