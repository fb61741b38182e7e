#pragma once

#include <cstddef>
#include <cstdint>

#include "wide_decimal.h"

// The exact decimals at and between the positive finite singles, one
// pattern after another; the infinity's pattern stands for 2^128, where the
// next binade would begin. Within a run of patterns that share their spacing
// each decimal is the last one plus a fixed step, so moving on costs a few
// additions of base-10^9 limbs.

// What is written for a pattern. The midpoint is the one halfway to the
// next single up (for the largest finite single, halfway to 2^128); "far"
// is a non-zero digit far below the 64th bit of the value; a 64-bit unit
// is the spacing of 64-bit significands at the midpoint's magnitude.
enum decimal_kind : std::size_t {
    kind_single,
    kind_midpoint,
    kind_midpoint_far_digit,
    kind_midpoint_lowered, // one less in its last digit
    kind_above_midpoint,   // plus half a 64-bit unit
    kind_below_midpoint,   // minus half a 64-bit unit
    kind_above_midpoint_far_digit,
    decimal_kind_count,
};

// Room for any text written, with a sign before it and a line end and a
// terminating zero after it.
inline constexpr std::size_t decimal_text_room = 512;

struct single_decimals {
    std::uint32_t pattern;
    // The run of patterns the steps hold for ends before this one.
    std::uint32_t run_end;
    // Unbiased exponent of the binary value and of the midpoint's binade.
    int value_exponent;
    int midpoint_exponent;
    // Each decimal is its integer times 10^-fraction.
    int value_fraction;
    int midpoint_fraction;
    int half_unit_fraction;
    wide_decimal value;
    wide_decimal value_step;
    wide_decimal midpoint;
    wide_decimal midpoint_step;
    wide_decimal above;
    wide_decimal below;
    wide_decimal half_unit_step;
};

// For a positive pattern up to 0x7f800000.
void decimals_start(single_decimals& d, std::uint32_t pattern);
// On to the next pattern, 0x7f800000 at most.
void decimals_next(single_decimals& d);

// Writes one decimal of the current pattern, with no sign, at `out`, which
// has decimal_text_room - 3 bytes; returns the end.
char* decimals_write(const single_decimals& d, decimal_kind kind, char* out);
