#pragma once

#include <cstdint>

#include "fpu/decimal_reader.h"
#include "fpu/extended.h"
#include "fpu/internal/round_pack.h"
#include "fpu/internal/wide_integer.h"

// The ways from a decimal number to its extended value. Each path gives the
// value before its one rounding, in the same shape, or says that it cannot
// decide and the next path must; the dispatcher tries them cheapest first.

// The significant part of a decimal number: the digits d1 d2 ... dn
// (trailing zeros removed) spell the integer D, and the value is D * 10^q
// with q = point - n, so that it lies in [10^(point-1), 10^point).
struct significant_decimal {
    bool negative;
    const char* digits; // values 0..9
    std::uint32_t count;
    // A digit dropped beyond the kept ones was not zero: the value lies a
    // little above D * 10^q.
    bool dropped_nonzero;
    std::int64_t point;
};

constexpr std::int64_t decimal_exponent(const significant_decimal& d) {
    return d.point - std::int64_t{d.count};
}

// What a path found: when `decided`, the exact value or, where it is not
// exact, its leading bits with every lost bit jammed into `extra`.
struct path_result {
    bool decided;
    unpacked_value value;
};

inline constexpr path_result undecided{false, {}};

// From 10^4933 on (the decade whose point is 4934) a value is beyond the
// largest finite value; below 10^-4952 it is under half the smallest
// denormal (2^-16446, about 1.8 * 10^-4951).
inline constexpr std::int64_t first_overflowing_decade = extended_max_decimal_exponent + 2;
inline constexpr std::int64_t last_vanishing_decade = -4952;

// The significant part of a number read, its point moved by the written
// exponent. No digits (count 0) means the value is zero.
significant_decimal significant_part(const decimal_reader& reader);

// Values whose decade alone puts them beyond the range or below half the
// smallest denormal: a stand-in far outside, for the rounding to turn into
// an infinity or a zero with the flags that calls for.
path_result decimal_decade_range(const significant_decimal& d);

// Clinger's fast path, in exact 64-bit arithmetic: D below 2^64 and |q| at
// most this (5^27 < 2^63).
inline constexpr int largest_small_power = 27;
path_result decimal_clinger_fast_path(const significant_decimal& d);

// Eisel and Lemire's bounds on D * 10^q from 128-bit powers of five;
// undecided when the bits they agree on do not decide the rounding (a value
// next to a tie or to a representable number).
path_result decimal_eisel_lemire(const significant_decimal& d);

// The exact ratio in big-integer arithmetic; always decides.
path_result decimal_exact_ratio(const significant_decimal& d);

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
