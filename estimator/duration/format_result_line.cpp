#include "estimator/duration/result_line.h"

#include <algorithm>
#include <string_view>

#include "estimator/duration/estimate.h"
#include "estimator/duration/fixed_point.h"

namespace {

// The line is the opening, the value, then the ending of its unit; the unit
// word is plural even for one.
constexpr std::string_view result_opening = "Transfer will take approximately ";

constexpr std::string_view result_ending(time_unit unit) {
    switch (unit) {
    case unit_hours:
        return " hours.\n";
    case unit_seconds:
        return " seconds.\n";
    case unit_minutes:
        break;
    }
    return " minutes.\n";
}

constexpr bool every_line_fits() {
    for (const time_unit unit : {unit_seconds, unit_minutes, unit_hours}) {
        if (result_opening.size() + fixed_point_max_length + result_ending(unit).size() >
            result_line_capacity) {
            return false;
        }
    }
    return true;
}
static_assert(every_line_fits());

} // namespace

result_line format_result_line(duration_estimate estimate) {
    result_line line{};
    char* end = std::copy(result_opening.begin(), result_opening.end(), line.text);
    end = write_fixed_point(estimate.value, end);
    const std::string_view ending = result_ending(estimate.unit);
    end = std::copy(ending.begin(), ending.end(), end);
    line.length = static_cast<std::size_t>(end - line.text);
    return line;
}
