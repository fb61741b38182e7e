#include <cstdint>

#include "fpu/internal/decimal_paths.h"

// Where a number lies, decade by decade, before any of its digits are
// worked with.

namespace {

// Far enough out that the rounding routine gives an infinity or a zero.
constexpr std::int32_t far_above = 20000;
constexpr std::int32_t far_below = -20000;

} // namespace

path_result decimal_decade_range(const significant_decimal& d) {
    if (d.point >= first_overflowing_decade) {
        return {true, {d.negative, far_above, extended_integer_bit, 0}};
    }
    if (d.point <= last_vanishing_decade) {
        // Not zero: the sticky bit makes the rounding see the lost value.
        return {true, {d.negative, far_below, extended_integer_bit, 1}};
    }
    return undecided;
}
