/*
 * Builds the result line in a fixed buffer: the opening, the value, then the unit's ending, each
 * starting where the one before stopped. The copying tests no length, because a compile-time check
 * has already fitted the longest value with the ending of each unit.
 */
#include <algorithm>
#include <string_view>

#include "estimator/duration.h"
#include "estimator/fixed_point.h"
#include "estimator/texts.h"

namespace {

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
