#include <bit>
#include <cstdint>

#include "fpu/decimal_paths.h"
#include "fpu/operations.h"

// Exact 64-bit arithmetic for short numbers with small exponents, the
// common replies.

namespace {

constexpr std::uint64_t power_of_five_64(int exponent) {
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i) {
        p *= 5;
    }
    return p;
}

extended integer_to_extended(bool negative, std::uint64_t x, int extra_exponent) {
    const int zeros = std::countl_zero(x);
    return make_extended(negative,
                         static_cast<std::uint16_t>(extended_bias + 63 - zeros + extra_exponent),
                         x << zeros);
}

// D * 10^q = D * 5^q * 2^q, the product exact in 128 bits.
extended scale_up_exactly(bool negative, std::uint64_t d, int q) {
    const wide_product p = multiply_wide(d, power_of_five_64(q));
    return round_pack_extended(unpack_wide(negative, {p.high, p.low}, q, false));
}

// D / 10^k: both operands are exact extended values, so one division
// rounds the quotient correctly.
extended scale_down_exactly(bool negative, std::uint64_t d, int k) {
    return extended_divide(integer_to_extended(negative, d, 0),
                           integer_to_extended(false, power_of_five_64(k), k));
}

} // namespace

extended small_decimal_to_extended(bool negative, std::uint64_t d, int q) {
    return q >= 0 ? scale_up_exactly(negative, d, q) : scale_down_exactly(negative, d, -q);
}
