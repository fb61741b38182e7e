#include "fpu/decimal_number.h"
#include "fpu/internal/decimal_paths.h"
#include "fpu/internal/round_pack.h"

// Every path ends in the one rounding routine, so a value is rounded once,
// whichever path found it.
extended decimal_to_extended(const decimal_number& number) {
    const significant_decimal d = significant_part(number);
    if (d.count == 0) {
        return extended_zero(number.negative);
    }
    path_result r = value_out_of_range(d);
    if (!r.decided) {
        r = exact_in_64_bits(d);
    }
    if (!r.decided) {
        r = value_from_power_bounds(d);
    }
    if (!r.decided) {
        r = exact_big_value(d);
    }
    return round_pack_extended(r.value);
}
