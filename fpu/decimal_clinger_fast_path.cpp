#include <bit>
#include <cstdint>

#include "fpu/internal/decimal_paths.h"
#include "fpu/internal/significand_division.h"

// The common replies, short numbers with small exponents, by exact integer
// arithmetic: the idea of Clinger's fast path ("How to read floating point
// numbers accurately", 1990), here with the exact 128-bit product for
// D * 10^q and one exactly rounded significand division for D / 10^k.

namespace {

constexpr std::uint64_t power_of_five_64(int exponent) {
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i) {
        p *= 5;
    }
    return p;
}

// D * 10^q = D * 5^q * 2^q, the product exact in 128 bits.
unpacked_value scaled_up(bool negative, std::uint64_t d, int q) {
    const u128 p = multiply_wide(d, power_of_five_64(q));
    return unpack_wide(negative, p, q, false);
}

// D / 10^k = (D / 5^k) * 2^-k: the quotient of the two normalized
// integers, with its round and sticky bits.
unpacked_value scaled_down(bool negative, std::uint64_t d, int k) {
    const std::uint64_t divisor = power_of_five_64(k);
    const int d_zeros = std::countl_zero(d);
    const int divisor_zeros = std::countl_zero(divisor);
    unpacked_value q = divide_significands(d << d_zeros, divisor << divisor_zeros);
    q.negative = negative;
    q.exponent += divisor_zeros - d_zeros - k;
    return q;
}

} // namespace

path_result decimal_clinger_fast_path(const significant_decimal& d) {
    const std::int64_t q = decimal_exponent(d);
    if (d.count > 19 || d.dropped_nonzero || q < -largest_small_power || q > largest_small_power) {
        return undecided;
    }
    std::uint64_t integer = 0;
    for (std::uint32_t i = 0; i < d.count; ++i) {
        integer = integer * 10 + static_cast<std::uint64_t>(d.digits[i]);
    }
    const int small_q = static_cast<int>(q);
    return {true, small_q >= 0 ? scaled_up(d.negative, integer, small_q)
                               : scaled_down(d.negative, integer, -small_q)};
}
