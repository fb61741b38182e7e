#include <cstdint>

#include "fpu/internal/big_integer.h"
#include "fpu/internal/decimal_paths.h"

// Exact big-integer arithmetic, the last word on every value the bounds
// cannot decide: D * 5^q exactly for q >= 0, and otherwise a long division
// of D by 5^k with the remainder kept as a sticky bit. This is the exact
// ratio method of Clinger's AlgorithmM ("How to read floating point numbers
// accurately", 1990) without its search: one division to 67 quotient bits
// settles the rounding.

namespace {

// The exact big-integer work stays within the fixed capacity: the divisor
// 5^k with k up to the kept digits plus the deepest decade, shifted by the
// quotient's 67 bits, is the largest number built (log2(5) < 2.3220).
constexpr std::int64_t deepest_power = std::int64_t{decimal_kept_digits} - last_vanishing_decade;
static_assert(deepest_power * 23220 / 10000 + 1 + 67 + 64 < std::int64_t{big_integer_bits});
static_assert(std::int64_t{decimal_kept_digits} * 33220 / 10000 + 1 <
              std::int64_t{big_integer_bits});

void digits_to_big(big_integer& x, const char* digits, std::uint32_t count) {
    big_set(x, 0);
    std::uint32_t i = 0;
    while (i < count) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::uint32_t j = 0; j < 9 && i < count; ++j, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i]);
            scale *= 10;
        }
        big_multiply_add(x, scale, chunk);
    }
}

// D * 5^q * 2^q: the top 128 bits of the exact product, the rest as sticky.
unpacked_value scale_up_big(big_integer& d, bool negative, std::int64_t q, bool sticky) {
    big_multiply_power_of_five(d, static_cast<std::uint32_t>(q));
    const std::int64_t width = big_bit_length(d);
    unpacked_value v;
    v.negative = negative;
    v.exponent = static_cast<std::int32_t>(width - 1 + q);
    v.significand = big_bits_at(d, width - 64);
    v.extra = big_bits_at(d, width - 128) |
              static_cast<std::uint64_t>(sticky || big_any_bit_below(d, width - 128));
    return v;
}

// D / (5^k * 2^k): 66 or 67 quotient bits of D * 2^s / 5^k by restoring
// division, the remainder as sticky. `divisor` is scratch space.
unpacked_value scale_down_big(big_integer& d, big_integer& divisor, bool negative, std::int64_t k,
                              bool sticky) {
    big_set(divisor, 1);
    big_multiply_power_of_five(divisor, static_cast<std::uint32_t>(k));
    const std::int64_t s = std::int64_t{big_bit_length(divisor)} - big_bit_length(d) + 66;
    if (s >= 0) {
        big_shift_left(d, static_cast<std::uint32_t>(s));
    } else {
        big_shift_left(divisor, static_cast<std::uint32_t>(-s));
    }
    constexpr int quotient_bits = 67;
    big_shift_left(divisor, quotient_bits - 1);
    u128 quotient{0, 0};
    for (int bit = quotient_bits - 1; bit >= 0; --bit) {
        if (big_compare(d, divisor) >= 0) {
            big_subtract(d, divisor);
            if (bit >= 64) {
                quotient.high |= std::uint64_t{1} << (bit - 64);
            } else {
                quotient.low |= std::uint64_t{1} << bit;
            }
        }
        if (bit > 0) {
            big_shift_right(divisor, 1);
        }
    }
    return unpack_wide(negative, quotient, -(s + k), sticky || !big_is_zero(d));
}

} // namespace

path_result decimal_exact_ratio(const significant_decimal& d) {
    big_integer integer;
    digits_to_big(integer, d.digits, d.count);
    const std::int64_t q = decimal_exponent(d);
    if (q >= 0) {
        return {true, scale_up_big(integer, d.negative, q, d.dropped_nonzero)};
    }
    big_integer divisor;
    return {true, scale_down_big(integer, divisor, d.negative, -q, d.dropped_nonzero)};
}
