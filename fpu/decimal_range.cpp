#include <cstdint>

#include "fpu/internal/decimal_paths.h"

// Where a number lies, decade by decade, before any of its digits are
// worked with.

namespace {

// The point moved by the written exponent. The scanner keeps both far
// inside the int64 range; clamping here keeps any record safe.
std::int64_t decade_of(const decimal_number& number) {
    constexpr std::int64_t limit = std::int64_t{1} << 62;
    const auto clamp = [](std::int64_t x) { return x > limit ? limit : (x < -limit ? -limit : x); };
    const std::int64_t written = clamp(number.written_exponent);
    return clamp(number.point) + (number.exponent_negative ? -written : written);
}

// Far enough out that the rounding routine gives an infinity or a zero.
constexpr std::int32_t far_above = 20000;
constexpr std::int32_t far_below = -20000;

} // namespace

significant_decimal significant_part(const decimal_number& number) {
    std::uint32_t count = number.digit_count;
    while (count > 0 && number.digits[count - 1] == 0) {
        --count;
    }
    return {number.negative, number.digits, count, number.dropped_nonzero, decade_of(number)};
}

path_result value_out_of_range(const significant_decimal& d) {
    if (d.point >= first_overflowing_decade) {
        return {true, {d.negative, far_above, top_bit, 0}};
    }
    if (d.point <= last_vanishing_decade) {
        // Not zero: the sticky bit makes the rounding see the lost value.
        return {true, {d.negative, far_below, top_bit, 1}};
    }
    return undecided;
}
