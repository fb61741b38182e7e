#pragma once

#include <cstddef>
#include <string_view>

#include "fpu/single.h"

enum time_unit { unit_seconds, unit_minutes, unit_hours };

struct duration_estimate {
    time_unit unit;
    single value;
};

// How long `size` bytes take at `cps` bytes per second, in the unit that
// suits the rounded number of minutes. Runs on the software arithmetic unit,
// so a fault stops the run through the installed fault rules.
duration_estimate estimate_duration(single size, single cps);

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
