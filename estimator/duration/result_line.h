#pragma once

#include <cstddef>
#include <string_view>

#include "estimator/duration/estimate.h"

// Room for the longest line: the largest single written out in full.
inline constexpr std::size_t result_line_capacity = 96;

// The result line, its line end ("\n") included. A fixed buffer: the line
// is made without the heap or the C++ runtime library.
struct result_line {
    std::size_t length;
    char text[result_line_capacity];
};

result_line format_result_line(duration_estimate estimate);

inline std::string_view result_line_text(const result_line& line) {
    return {line.text, line.length};
}
