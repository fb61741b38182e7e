#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fpu/extended.h"

// A decimal number read from text as it streams in:
//
//   digits [. digits] [e|E [+|-] digits], with at least one digit before
//   the exponent marker
//
// The text may arrive in pieces of any size, cut anywhere: the reader keeps
// its place in the grammar between them. What it keeps is bounded, yet still
// decides the correctly rounded extended value: the first
// `decimal_kept_digits` significant digits, and whether any digit dropped
// after them was non-zero. No exact midpoint between two neighbouring
// extended values has more significant digits than that, so a dropped
// non-zero digit can only move a value off a midpoint, never onto one.
inline constexpr std::size_t decimal_kept_digits = 11515;

// The point and the written exponent saturate at these: far beyond any
// value the extended range can reach (about 10^±4951), yet small enough
// that the point moved by the exponent cannot overflow.
inline constexpr std::int64_t decimal_point_limit = std::int64_t{1} << 62;
inline constexpr std::int64_t decimal_exponent_limit = 1'000'000'000'000'000; // 10^15
static_assert(decimal_point_limit + decimal_exponent_limit <= INT64_MAX);

// Where the reader stands in the grammar.
enum class decimal_step : unsigned char {
    integer_digits,
    fraction_digits,
    // Just after the exponent marker: a sign or a digit may follow.
    exponent_start,
    exponent_digits,
    // A byte that cannot continue the number was met; nothing more is taken.
    stopped,
};

struct decimal_reader {
    decimal_step step;
    bool negative;
    // A digit of the number itself was read: the text is a number.
    bool any_digit;
    // A digit dropped beyond the kept ones was not zero.
    bool dropped_nonzero;
    bool exponent_negative;
    // Significant digits (values 0..9), leading zeros never stored.
    std::uint32_t digit_count;
    // The value is 0.d1 d2 ... dn times 10 to the power `point`, before the
    // written exponent is applied. Saturating at decimal_point_limit.
    std::int64_t point;
    // The exponent written after the marker, saturating at
    // decimal_exponent_limit.
    std::int64_t written_exponent;
    char digits[decimal_kept_digits];
};

// Begins a number; its sign has been read already.
void decimal_start(decimal_reader& reader, bool negative);

// Takes every byte of [begin, end) that continues the number and returns
// where it stopped: `end` when the whole piece was taken and the number may
// go on in the next one, otherwise the first byte that cannot continue it
// (that byte and any piece fed later are left alone). An exponent marker,
// and its sign, with no digit after them are still taken; the number then
// stands without an exponent.
const char* decimal_feed(decimal_reader& reader, const char* begin, const char* end);

// The value of the number read, once the text has stopped or ended: nothing
// when no digit of the number was read. When the digits are not all zero, a
// written exponent beyond extended_max_decimal_exponent decides the value
// alone, whatever the digits, with no flag: an infinity for a positive
// exponent, a zero for a negative one, each with the number's sign.
// Otherwise the value is decimal_to_extended's.
std::optional<extended> decimal_value(const decimal_reader& reader);

// The value the digits and the written exponent denote, correctly rounded to
// extended precision (ties to even). A value beyond the extended range raises
// overflow and gives an infinity; a tiny one underflows to a denormal or zero.
extended decimal_to_extended(const decimal_reader& reader);
