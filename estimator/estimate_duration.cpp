#include "estimator/duration.h"
#include "fpu/arithmetic.h"
#include "fpu/extended.h"

namespace {

// Sixty seconds make a minute and sixty minutes an hour: one constant
// serves both divisions.
constexpr float sixty = 60.0f;
// Beyond 59 minutes (not 60) the report is already in hours.
constexpr float hours_above_minutes = 59.0f;
constexpr float seconds_below_minutes = 1.0f;

} // namespace

duration_estimate estimate_duration(float size, float cps) {
    const extended divisor = widen_single(sixty);
    const extended seconds = extended_divide(widen_single(size), widen_single(cps));
    const extended exact_minutes = extended_divide(seconds, divisor);
    const float minutes = narrow_to_single(exact_minutes);

    // The rounded minutes alone choose the unit, so that what is printed
    // never disagrees with the choice; the hours test comes first.
    const extended chosen_by = widen_single(minutes);
    if (extended_greater(chosen_by, widen_single(hours_above_minutes))) {
        // From the unrounded minutes, so the hours carry no second rounding
        // to single precision.
        return {unit_hours, narrow_to_single(extended_divide(exact_minutes, divisor))};
    }
    if (extended_less(chosen_by, widen_single(seconds_below_minutes))) {
        return {unit_seconds, narrow_to_single(seconds)};
    }
    return {unit_minutes, minutes};
}
