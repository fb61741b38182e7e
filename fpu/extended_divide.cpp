/*
 * Divides by settling NaN, infinity and zero operands first, since unpacking accepts finite
 * non-zero values only. What remains is split into significand and exponent, divided, and rounded
 * once.
 */
#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "fpu/internal/significand_division.h"
#include "fpu/internal/unpack.h"

extended extended_divide(extended dividend, extended divisor) {
    if (extended_is_nan(dividend) || extended_is_nan(divisor)) {
        return propagate_nan(dividend, divisor);
    }
    const bool negative = extended_negative(dividend) != extended_negative(divisor);
    const bool inf_a = extended_is_infinity(dividend);
    const bool inf_b = extended_is_infinity(divisor);
    const bool zero_a = extended_is_zero(dividend);
    const bool zero_b = extended_is_zero(divisor);
    if ((inf_a && inf_b) || (zero_a && zero_b)) {
        fpu_raise(flag_invalid);
        return invalid_operation_result();
    }
    // Raised together with whatever the rounding raises, so that a trap sees
    // every flag of the operation at once.
    const unsigned operand_flags = division_operand_flags(dividend, divisor);
    if (zero_b || inf_a || inf_b || zero_a) {
        if (operand_flags != 0) {
            fpu_raise(operand_flags);
        }
        // With inf/inf and 0/0 gone, an infinite dividend or zero divisor gives infinity; the
        // other cases, a zero dividend or infinite divisor, give zero.
        return inf_a || zero_b ? extended_infinity(negative) : extended_zero(negative);
    }

    const unpacked_value a = unpack_finite(dividend);
    const unpacked_value b = unpack_finite(divisor);
    unpacked_value q = divide_significands(a.significand, b.significand);
    q.negative = negative;
    // The significand quotient brings its own exponent of 0 or -1, hence the addition: for 1/3 it
    // is -1, plus 0 - 1, giving -2, and 1/3 is 1.33 * 2^-2.
    q.exponent += a.exponent - b.exponent;
    return round_pack_extended(q, rounding_mode::nearest_even, operand_flags);
}
