#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/operations.h"
#include "fpu/unpack.h"

namespace {

// The coprocessor's choice when both operands are NaNs: the one with the
// larger significand.
extended propagate_nan(extended a, extended b) {
    bool signaling_a = false;
    bool signaling_b = false;
    const extended qa = extended_is_nan(a) ? quiet_nan(a, signaling_a) : a;
    const extended qb = extended_is_nan(b) ? quiet_nan(b, signaling_b) : b;
    if (signaling_a || signaling_b) {
        fpu_raise(flag_invalid);
    }
    if (!extended_is_nan(b)) {
        return qa;
    }
    if (!extended_is_nan(a)) {
        return qb;
    }
    return qb.significand > qa.significand ? qb : qa;
}

// The quotient of two normalized significands: 64 bits with the leading one
// at bit 63, then a round bit and a sticky bit in `extra`. Restoring division
// a bit at a time keeps it portable and obviously exact.
unpacked_value divide_significands(std::uint64_t a, std::uint64_t b) {
    unpacked_value q;
    std::uint64_t remainder = a;
    bool carry = false;
    if (a < b) {
        carry = (remainder >> 63) != 0;
        remainder <<= 1;
        q.exponent = -1;
    }
    std::uint64_t quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
        quotient <<= 1;
        if (carry || remainder >= b) {
            remainder -= b;
            quotient |= 1u;
        }
        carry = (remainder >> 63) != 0;
        remainder <<= 1;
    }
    const bool round = carry || remainder >= b;
    if (round) {
        remainder -= b;
    }
    q.significand = quotient;
    q.extra = (round ? std::uint64_t{1} << 63 : 0u) | static_cast<std::uint64_t>(remainder != 0);
    return q;
}

} // namespace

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
        return extended_default_nan();
    }
    // A zero divisor is decided before the operands are looked at further:
    // the coprocessor reports no denormal operand then.
    if (zero_b) {
        if (!inf_a) {
            fpu_raise(flag_zero_divide);
        }
        return extended_infinity(negative);
    }
    // Raised together with whatever the rounding raises, so that a trap sees
    // every flag of the operation at once.
    const unsigned denormal_operand =
        extended_is_denormal(dividend) || extended_is_denormal(divisor) ? unsigned{flag_denormal}
                                                                        : 0u;
    if (inf_a || inf_b || zero_a) {
        if (denormal_operand != 0) {
            fpu_raise(denormal_operand);
        }
        return inf_a ? extended_infinity(negative) : extended_zero(negative);
    }

    const unpacked_value a = unpack_finite(dividend);
    const unpacked_value b = unpack_finite(divisor);
    unpacked_value q = divide_significands(a.significand, b.significand);
    q.negative = negative;
    q.exponent += a.exponent - b.exponent;
    return round_pack_extended(q, rounding_mode::nearest_even, denormal_operand);
}
