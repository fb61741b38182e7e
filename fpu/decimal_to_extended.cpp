#include "fpu/decimal_reader.h"
#include "fpu/internal/decimal_paths.h"
#include "fpu/internal/round_pack.h"

significant_decimal significant_part(const decimal_reader& reader) {
    std::uint32_t count = reader.digit_count;
    while (count > 0 && reader.digits[count - 1] == 0) {
        --count;
    }
    // Both lie within their limits, so the sum cannot overflow.
    const std::int64_t decade = reader.point + (reader.exponent_negative ? -reader.written_exponent
                                                                         : reader.written_exponent);
    return {reader.negative, reader.digits, count, reader.dropped_nonzero, decade};
}

// Every path ends in the one rounding routine, so a value is rounded once,
// whichever path found it.
extended decimal_to_extended(const decimal_reader& reader) {
    const significant_decimal d = significant_part(reader);
    if (d.count == 0) {
        return extended_zero(reader.negative);
    }
    path_result r = decimal_decade_range(d);
    if (!r.decided) {
        r = decimal_clinger_fast_path(d);
    }
    if (!r.decided) {
        r = decimal_eisel_lemire(d);
    }
    if (!r.decided) {
        r = decimal_exact_ratio(d);
    }
    return round_pack_extended(r.value);
}
