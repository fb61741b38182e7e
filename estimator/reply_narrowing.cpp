#include <bit>
#include <cstdint>

#include "fpu/decimal_number.h"
#include "fpu/operations.h"

namespace {

// A written exponent beyond this decides the reply alone: no digits can
// bring such a value back into the extended range.
constexpr std::int64_t largest_deciding_exponent = 4932;

float signed_zero(bool negative) {
    return std::bit_cast<float>(negative ? 0x80000000u : 0u);
}

float signed_infinity(bool negative) {
    return std::bit_cast<float>(negative ? 0xff800000u : 0x7f800000u);
}

} // namespace

float decimal_to_single(const decimal_number& number) {
    if (number.digit_count == 0 && !number.dropped_nonzero) {
        return signed_zero(number.negative);
    }
    if (number.written_exponent > largest_deciding_exponent) {
        return number.exponent_negative ? signed_zero(number.negative)
                                        : signed_infinity(number.negative);
    }
    const extended x = decimal_to_extended(number);
    if (extended_is_nan(x)) {
        return narrow_to_single(x);
    }
    const bool negative = extended_negative(x);
    if (extended_is_infinity(x)) {
        return signed_infinity(negative);
    }
    // Denormal and zero extended values have a biased exponent of 0, far
    // below every bound here.
    const int exponent = int{extended_biased_exponent(x)} - extended_bias;
    if (exponent >= 128) {
        return signed_infinity(negative);
    }
    if (exponent == 127) {
        return truncate_to_single(x);
    }
    if (exponent >= -149) {
        return narrow_to_single(x);
    }
    return signed_zero(negative);
}
