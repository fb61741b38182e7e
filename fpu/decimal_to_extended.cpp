#include <cstdint>

#include "fpu/decimal_number.h"
#include "fpu/decimal_paths.h"
#include "fpu/round_pack.h"

// The digits d1 d2 ... dn (trailing zeros removed) with the decimal exponent
// q stand for D * 10^q, D the integer they spell. Three ways lead to the
// rounded value, cheapest first: exact 64-bit arithmetic when D and q are
// small; bounds on D * 10^q from 128-bit powers of five, enough whenever the
// bits they agree on already decide the rounding; and exact big-integer
// arithmetic for what is left (values next to a tie or a representable
// number, and denormals).

namespace {

// Far enough out that the rounding routine gives an infinity or a zero and
// raises what that calls for.
unpacked_value beyond_range(bool negative) {
    return {negative, 20000, top_bit, 0};
}
unpacked_value below_range(bool negative) {
    return {negative, -20000, top_bit, 1};
}

// The point moved by the written exponent. The scanner keeps both far
// inside the int64 range; clamping here keeps any record safe.
std::int64_t decade_of(const decimal_number& number) {
    constexpr std::int64_t limit = std::int64_t{1} << 62;
    const auto clamp = [](std::int64_t x) { return x > limit ? limit : (x < -limit ? -limit : x); };
    const std::int64_t written = clamp(number.written_exponent);
    return clamp(number.point) + (number.exponent_negative ? -written : written);
}

} // namespace

extended decimal_to_extended(const decimal_number& number) {
    std::uint32_t count = number.digit_count;
    while (count > 0 && number.digits[count - 1] == 0) {
        --count;
    }
    if (count == 0) {
        return extended_zero(number.negative);
    }
    const std::int64_t point = decade_of(number);
    if (point >= first_overflowing_decade) {
        return round_pack_extended(beyond_range(number.negative));
    }
    if (point <= last_vanishing_decade) {
        return round_pack_extended(below_range(number.negative));
    }
    const std::int64_t q = point - std::int64_t{count};

    if (count <= 19 && !number.dropped_nonzero && q >= -largest_small_power &&
        q <= largest_small_power) {
        std::uint64_t d = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            d = d * 10 + static_cast<std::uint64_t>(number.digits[i]);
        }
        return small_decimal_to_extended(number.negative, d, static_cast<int>(q));
    }

    unpacked_value v;
    if (!round_from_bounds(number, count, point, v)) {
        v = exact_value(number, count, q);
    }
    return round_pack_extended(v);
}
