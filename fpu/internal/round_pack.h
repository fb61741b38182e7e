#pragma once

#include <cstdint>

#include "fpu/extended.h"

// An exact or nearly exact finite result before rounding:
//   value = (significand + extra / 2^64) * 2^(exponent - 63)
// with the significand normalized (bit 63 set). `extra` holds the bits below
// the significand; any bits lost before that must be jammed into its lowest
// bit so that it stays non-zero whenever the exact value is not on the grid.
struct unpacked_value {
    bool negative = false;
    std::int32_t exponent = 0;
    std::uint64_t significand = 0;
    std::uint64_t extra = 0;
};

enum class rounding_mode : unsigned char { nearest_even, toward_zero };

// The one rounding routine of the unit: rounds to the destination's
// precision and exponent range (gradual underflow, tininess detected after
// rounding), raises inexact, underflow and overflow, and packs the result.
// `raised` holds what the operation found before rounding: every flag of
// the operation goes out in one report.
extended round_pack_extended(const unpacked_value& value,
                             rounding_mode mode = rounding_mode::nearest_even, unsigned raised = 0);
std::uint32_t round_pack_single(const unpacked_value& value, rounding_mode mode,
                                unsigned raised = 0);

// Shifts right by `count` bits, jamming everything shifted out of the
// bottom into the lowest bit of `extra`.
void shift_right_jamming(unpacked_value& value, std::uint32_t count);
