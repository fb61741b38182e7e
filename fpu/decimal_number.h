#pragma once

#include <cstddef>
#include <cstdint>

#include "fpu/extended.h"

// A decimal number as scanned from text, kept in a bounded form that still
// decides the correctly rounded extended value: the first
// `decimal_kept_digits` significant digits, and whether any digit dropped
// after them was non-zero. No exact midpoint between two neighbouring
// extended values has more significant digits than that, so a dropped
// non-zero digit can only move a value off a midpoint, never onto one.
inline constexpr std::size_t decimal_kept_digits = 11515;

struct decimal_number {
    bool negative = false;
    // Significant digits (values 0..9), leading zeros never stored.
    std::uint32_t digit_count = 0;
    // The value is 0.d1 d2 ... dn times 10 to the power `point`, before the
    // written exponent is applied. Saturating.
    std::int64_t point = 0;
    // A digit dropped beyond the kept ones was not zero.
    bool dropped_nonzero = false;
    // How many mantissa digits were read at all (saturating): tells the
    // scanner whether the text so far is a number.
    std::uint64_t digits_seen = 0;
    // The exponent written after "e" or "E", saturated far beyond the range
    // any value can reach.
    std::int64_t written_exponent = 0;
    bool exponent_negative = false;
    std::uint64_t exponent_digits_seen = 0;
    char digits[decimal_kept_digits];
};

// Scanning interface. A number arrives in pieces (the text may cross buffer
// boundaries): each call takes as many digits from [begin, end) as it can
// and returns a pointer to the first byte that is not a decimal digit.
void decimal_start(decimal_number& number, bool negative);
const char* decimal_take_integer_digits(decimal_number& number, const char* begin, const char* end);
const char* decimal_take_fraction_digits(decimal_number& number, const char* begin,
                                         const char* end);
void decimal_set_exponent_negative(decimal_number& number, bool negative);
const char* decimal_take_exponent_digits(decimal_number& number, const char* begin,
                                         const char* end);

// The value the digits and the written exponent denote, correctly rounded to
// extended precision (ties to even). A value beyond the extended range raises
// overflow and gives an infinity; a tiny one underflows to a denormal or zero.
extended decimal_to_extended(const decimal_number& number);
