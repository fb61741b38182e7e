#pragma once

#include <cstddef>
#include <string_view>

#include "estimator/duration.h"

inline constexpr std::size_t expected_line_capacity = 128;

// The result line for `estimate` worked out apart from the formatter: the
// standard library's exact fixed-point conversion of the value widened to
// double, with the rule for more than 18 significant digits laid over it as
// decimal string rounding. Written into `room`; the view points there.
std::string_view expected_result_line(duration_estimate estimate,
                                      char (&room)[expected_line_capacity]);
