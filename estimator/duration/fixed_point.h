#pragma once

#include <cstddef>

#include "fpu/single.h"
#include "text/text_builder.h"

// A single written in fixed-point notation with six decimals: a "-" before
// negative values (negative zero included), the integer digits, a point and
// six digits, correctly rounded from the exact binary value with ties to
// even; from 10^12 on, 18 significant digits and zeros after them. An
// infinity is "+INF" or "-INF".

// The longest text: the largest single, negative, in full.
inline constexpr std::size_t fixed_point_max_length = 47;

// Appends the text to `text`, which needs room for fixed_point_max_length
// characters.
void write_fixed_point(single value, text_builder& text);
