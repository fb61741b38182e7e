#include "estimator/reply_narrowing.h"

#include "fpu/arithmetic.h"
#include "fpu/extended.h"
#include "fpu/single.h"

namespace {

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

single reply_to_single(extended x) {
    if (extended_is_nan(x)) {
        return narrow_to_single(x);
    }
    const bool negative = extended_negative(x);
    // Infinities have the largest biased exponent, far above every bound
    // here; denormal and zero values have 0, far below.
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
