#pragma once

#include <cstdint>

#include "fpu/decimal_number.h"
#include "fpu/extended.h"
#include "fpu/round_pack.h"
#include "fpu/wide_integer.h"

// The ways from a decimal number to its extended value, cheapest first. The
// digits d1 d2 ... dn (trailing zeros removed) with the decimal exponent q
// stand for D * 10^q, D the integer they spell; `point` is q + n.

// The value lies in [10^(point-1), 10^point). From 10^4933 on it is beyond
// the largest finite value (about 1.19 * 10^4932); below 10^-4952 it is under
// half the smallest denormal (2^-16446, about 1.8 * 10^-4951).
inline constexpr std::int64_t first_overflowing_decade = 4934;
inline constexpr std::int64_t last_vanishing_decade = -4952;

inline constexpr std::int32_t smallest_normal_exponent = -16382;
inline constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// Exact 64-bit arithmetic: D below 2^64 and |q| at most this (5^27 < 2^63).
inline constexpr int largest_small_power = 27;
extended small_decimal_to_extended(bool negative, std::uint64_t d, int q);

// Bounds on D * 10^q from 128-bit powers of five; false when the bits they
// agree on do not decide the rounding (a value next to a tie or to a
// representable number), and the exact path must.
bool round_from_bounds(const decimal_number& number, std::uint32_t count, std::int64_t point,
                       unpacked_value& out);

// Exact big-integer arithmetic, for whatever the bounds leave.
unpacked_value exact_value(const decimal_number& number, std::uint32_t count, std::int64_t q);

// value = x * 2^scale, x non-zero, with `sticky` standing for a non-zero
// remainder below x.
inline unpacked_value unpack_wide(bool negative, u128 x, std::int64_t scale, bool sticky) {
    const int lead = bit_width_128(x) - 1;
    const int shift = 127 - lead;
    std::uint64_t high = x.high;
    std::uint64_t low = x.low;
    if (shift >= 64) {
        high = shift < 128 ? low << (shift - 64) : 0; // x is never zero, but stay defined
        low = 0;
    } else if (shift > 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    unpacked_value v;
    v.negative = negative;
    v.exponent = static_cast<std::int32_t>(lead + scale);
    v.significand = high;
    v.extra = low | static_cast<std::uint64_t>(sticky);
    return v;
}
