/*
 * Builds the result line in place: one builder over the line's own buffer takes the opening, the
 * number and the unit's ending in turn, and a compile-time check ensures that they fit.
 */
#include "estimator/duration/result_line.h"

#include <string_view>

#include "estimator/duration/estimate.h"
#include "estimator/duration/fixed_point.h"
#include "text/text_builder.h"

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
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return " minutes.\n";
}

constexpr bool every_line_fits() {
    for (const time_unit unit : {unit_seconds, unit_minutes, unit_hours}) {
        // The longest case is 33 + 47 + 10 = 90 of 96 characters; wording that outgrows the buffer
        // stops the build.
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
    text_builder text = text_builder_on(line.text);
    text_append(text, result_opening);
    write_fixed_point(estimate.value, text);
    text_append(text, result_ending(estimate.unit));
    // Read after the last append, since result_line_text relies on this count to find the end.
    line.length = text_written(text).size();
    return line;
}
