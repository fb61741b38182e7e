#include "estimator/reply_narrowing.h"

#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/extended.h"
#include "fpu/single.h"

namespace {

// A written exponent beyond this decides the reply alone: no digits can
// bring such a value back into the extended range.
constexpr std::int64_t largest_deciding_exponent = 4932;

// The binades where the narrowing changes: at and above 2^128 there is no
// single; in [2^127, 2^128) the value is truncated so that it stays finite;
// below 2^-149 (the smallest denormal) it vanishes.
constexpr int first_infinite_exponent = single_max_exponent + 1;
constexpr int first_truncated_exponent = single_max_exponent;
constexpr int smallest_rounded_exponent = single_denormal_exponent;

single signed_zero(bool negative) {
    return signed_single(negative, 0);
}

single signed_infinity(bool negative) {
    return signed_single(negative, single_infinity);
}

} // namespace

single reply_to_single(const decimal_number& number) {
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
    if (exponent >= first_infinite_exponent) {
        return signed_infinity(negative);
    }
    if (exponent >= first_truncated_exponent) {
        return truncate_to_single(x);
    }
    if (exponent >= smallest_rounded_exponent) {
        return narrow_to_single(x);
    }
    return signed_zero(negative);
}
