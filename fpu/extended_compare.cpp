/*
 * Orders two extended values by ruling out cases in turn: NaNs, zeros, differing signs, then
 * magnitude. Operand flags are raised before any of this, so a trap fires before an answer exists.
 * Both public predicates test that one result, so with a NaN operand both return false.
 */
#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"

namespace {

enum class ordering : unsigned char { less, equal, greater, unordered };

ordering compare(extended a, extended b) {
    const unsigned operand_flags = comparison_operand_flags(a, b);
    if (operand_flags != 0) {
        fpu_raise(operand_flags);
    }
    if (extended_is_nan(a) || extended_is_nan(b)) {
        return ordering::unordered;
    }
    // Zeros of opposite sign must compare equal, so this has to precede the sign test, which would
    // put -0 below +0.
    if (extended_is_zero(a) && extended_is_zero(b)) {
        return ordering::equal;
    }
    const bool negative_a = extended_negative(a);
    if (negative_a != extended_negative(b)) {
        return negative_a ? ordering::less : ordering::greater;
    }
    // Canonical encodings order like their magnitudes when read as the
    // pair (biased exponent, significand).
    ordering by_magnitude = ordering::equal;
    const auto exponent_a = extended_biased_exponent(a);
    const auto exponent_b = extended_biased_exponent(b);
    if (exponent_a != exponent_b) {
        by_magnitude = exponent_a < exponent_b ? ordering::less : ordering::greater;
    } else if (a.significand != b.significand) {
        by_magnitude = a.significand < b.significand ? ordering::less : ordering::greater;
    }
    if (!negative_a || by_magnitude == ordering::equal) {
        return by_magnitude;
    }
    // Between two negatives the larger magnitude is the lesser value: for -3 and -2, greater
    // becomes less.
    return by_magnitude == ordering::less ? ordering::greater : ordering::less;
}

} // namespace

bool extended_greater(extended a, extended b) {
    return compare(a, b) == ordering::greater;
}

bool extended_less(extended a, extended b) {
    return compare(a, b) == ordering::less;
}
