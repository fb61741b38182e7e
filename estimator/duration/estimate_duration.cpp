#include "estimator/duration/estimate.h"
#include "fpu/arithmetic.h"
#include "fpu/extended.h"
#include "fpu/single.h"

namespace {

// Sixty seconds make a minute and sixty minutes an hour: one constant
// serves both divisions. The constants are whole numbers as singles: 60 is
// 1.875 * 2^5, 59 is 1.84375 * 2^5 and 1 is 2^0.
constexpr single sixty{0x42700000u};
// Beyond 59 minutes (not 60) the report is already in hours.
constexpr single hours_above_minutes{0x426c0000u};
constexpr single seconds_below_minutes{0x3f800000u};

} // namespace

duration_estimate estimate_duration(single size, single cps) {
    const extended divisor = widen_single(sixty);
    const extended seconds = extended_divide(widen_single(size), widen_single(cps));
    const extended exact_minutes = extended_divide(seconds, divisor);
    const single minutes = narrow_to_single(exact_minutes);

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
