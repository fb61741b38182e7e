/*
 * Rounds an unpacked value, a significand continued by the bits in extra, to the extended or the
 * single format. Both packers go through round_to_format, which moves values below the normal
 * range into denormal position, rounds them once, settles zero and overflow, and raises the
 * caller's flags together with its own. The packers then only assemble sign, exponent and
 * fraction. shift_right_jamming keeps a trace of the ones it shifts out, so that rounding after it
 * still tells a tie from a value just above one.
 */
#include "fpu/internal/round_pack.h"

#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/single.h"

namespace {

struct float_format {
    int precision;
    std::int32_t min_exponent;
    std::int32_t max_exponent;
};

constexpr float_format extended_format{extended_precision, extended_min_exponent,
                                       extended_max_exponent};
constexpr float_format single_format{single_precision, single_min_exponent, single_max_exponent};

enum class rounded_kind : unsigned char { zero, finite, infinity };

// A rounded result: the kept bits stay aligned at the top of the
// significand; a denormal has bit 63 clear and the format's minimum exponent.
struct rounded_value {
    rounded_kind kind;
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
};

// The bits of significand:extra that lie below the kept precision.
struct lost_bits {
    std::uint64_t high; // the part inside the significand (0 at full precision)
    std::uint64_t low;  // extra
    std::uint64_t half; // the weight of half an ulp within `high`, or 0 when it lies in `low`
};

// For a single, dropped is 40: the low 40 significand bits are lost along with extra, and half an
// ulp is bit 39. Full precision has to return first, since its half is the top bit of extra and
// dropped - 1 would be a negative shift.
lost_bits lost_below(const unpacked_value& v, int dropped) {
    if (dropped == 0) {
        return {0, v.extra, 0};
    }
    const std::uint64_t mask = (std::uint64_t{1} << dropped) - 1;
    return {v.significand & mask, v.extra, std::uint64_t{1} << (dropped - 1)};
}

bool is_inexact(const lost_bits& lost) {
    return lost.high != 0 || lost.low != 0;
}

// Nearest-even compares the lost bits with half an ulp and sends a tie to the even neighbour. With
// dropped 40 and high exactly 2^39, a nonzero low is above the tie and goes up; a zero low goes up
// only if bit 40 is set.
bool rounds_up(const unpacked_value& v, int dropped, rounding_mode mode) {
    if (mode == rounding_mode::toward_zero) {
        return false;
    }
    const lost_bits lost = lost_below(v, dropped);
    const bool odd = ((v.significand >> dropped) & 1u) != 0;
    if (dropped == 0) {
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        return lost.low > half || (lost.low == half && odd);
    }
    if (lost.high != lost.half) {
        return lost.high > lost.half;
    }
    return lost.low != 0 || odd;
}

// Adds one ulp at the kept precision; reports a carry out of bit 63.
bool increment(std::uint64_t& significand, int dropped) {
    const std::uint64_t ulp = std::uint64_t{1} << dropped;
    significand += ulp;
    // The bits below the ulp must already be cleared: a wrapped sum is then exactly 0, and one
    // that did not wrap is at least one ulp.
    return significand < ulp;
}

// A nonzero v needs bit 63 set on entry, because tininess and overflow are judged by the exponent.
rounded_value round_to_format(unpacked_value v, const float_format& format, rounding_mode mode,
                              unsigned raised) {
    const int dropped = 64 - format.precision;
    const std::uint64_t kept_mask = ~((std::uint64_t{1} << dropped) - 1);

    // Tininess after rounding: the value is tiny when, rounded to the
    // format's precision with an unbounded exponent, it stays below the
    // smallest normal.
    bool tiny = v.exponent < format.min_exponent;
    // With every kept bit set, rounding up carries into the smallest normal. For a single this is
    // exponent -127 and 24 ones, which becomes 2^-126. It must be tested before the shift below
    // moves the rounding position.
    if (v.exponent == format.min_exponent - 1 &&
        (v.significand | ~kept_mask) == ~std::uint64_t{0} && rounds_up(v, dropped, mode)) {
        tiny = false;
    }
    if (v.exponent < format.min_exponent) {
        const std::int64_t distance = std::int64_t{format.min_exponent} - std::int64_t{v.exponent};
        // A shift of 128 already leaves nothing but the sticky bit, so a greater distance can be
        // capped: the result rounds to zero, and its exponent is not used.
        shift_right_jamming(v, distance > 128 ? 128u : static_cast<std::uint32_t>(distance));
    }

    const bool inexact = is_inexact(lost_below(v, dropped));
    const bool up = rounds_up(v, dropped, mode);
    std::uint64_t significand = v.significand & kept_mask;
    std::int32_t exponent = v.exponent;
    // A carry leaves the significand at 0, so 1.11...1 becomes 1.0 with the next exponent. A
    // denormal that rounds up to the smallest normal sets bit 63 without a carry, and its exponent
    // is already right.
    if (up && increment(significand, dropped)) {
        significand = std::uint64_t{1} << 63;
        ++exponent;
    }

    if (inexact) {
        raised |= flag_inexact;
    }
    // An exact denormal raises no underflow here.
    if (tiny && inexact) {
        raised |= flag_underflow;
    }
    rounded_value result{rounded_kind::finite, v.negative, exponent, significand};
    if (significand == 0) {
        result.kind = rounded_kind::zero;
    } else if (exponent > format.max_exponent) {
        // Overflow counts as inexact even when no bits were lost below the kept precision.
        raised |= flag_overflow | flag_inexact;
        if (mode == rounding_mode::nearest_even) {
            result.kind = rounded_kind::infinity;
        } else {
            result.exponent = format.max_exponent;
            // Toward zero stops at the largest finite value, with all kept bits set.
            result.significand = kept_mask;
        }
    }
    if (raised != 0) {
        fpu_raise(raised);
    }
    return result;
}

} // namespace

// Shifts significand:extra right as one 128-bit number and ORs the lost ones into the lowest bit
// of extra. With count 4 and extra 8, extra >> 4 is 0, but the lost one sets the lowest bit to 1.
// Counts of 0, 64 and 128 or more are kept apart because shifting a 64-bit word by 64 or more is
// undefined.
void shift_right_jamming(unpacked_value& value, std::uint32_t count) {
    if (count == 0) {
        return;
    }
    const std::uint64_t sig = value.significand;
    const std::uint64_t extra = value.extra;
    if (count < 64) {
        value.significand = sig >> count;
        value.extra = (sig << (64 - count)) | (extra >> count) |
                      static_cast<std::uint64_t>((extra << (64 - count)) != 0);
    } else if (count == 64) {
        value.significand = 0;
        value.extra = sig | static_cast<std::uint64_t>(extra != 0);
    } else if (count < 128) {
        value.significand = 0;
        value.extra = (sig >> (count - 64)) |
                      static_cast<std::uint64_t>(((sig << (128 - count)) | extra) != 0);
    } else {
        value.significand = 0;
        value.extra = static_cast<std::uint64_t>((sig | extra) != 0);
    }
    // The sum is taken in 64 bits so that it cannot wrap before it is clamped.
    const std::int64_t exponent = std::int64_t{value.exponent} + std::int64_t{count};
    value.exponent = exponent > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(exponent);
}

extended round_pack_extended(const unpacked_value& value, rounding_mode mode, unsigned raised) {
    const rounded_value r = round_to_format(value, extended_format, mode, raised);
    switch (r.kind) {
    case rounded_kind::zero:
        return extended_zero(r.negative);
    case rounded_kind::infinity:
        return extended_infinity(r.negative);
    case rounded_kind::finite:
        break;
    }
    // A clear integer bit marks a denormal, which is stored with exponent field 0.
    if ((r.significand & extended_integer_bit) == 0) {
        return make_extended(r.negative, 0, r.significand);
    }
    return make_extended(r.negative, static_cast<std::uint16_t>(r.exponent + extended_bias),
                         r.significand);
}

std::uint32_t round_pack_single(const unpacked_value& value, rounding_mode mode, unsigned raised) {
    const rounded_value r = round_to_format(value, single_format, mode, raised);
    const std::uint32_t sign = r.negative ? single_sign_bit : 0u;
    switch (r.kind) {
    case rounded_kind::zero:
        return sign;
    case rounded_kind::infinity:
        return sign | single_infinity;
    case rounded_kind::finite:
        break;
    }
    const auto fraction =
        static_cast<std::uint32_t>(r.significand >> (extended_precision - single_precision));
    if ((fraction & single_integer_bit) == 0) {
        return sign | fraction;
    }
    // For 1.0 the exponent 0 gives 127, and with the integer bit masked off the result is
    // 0x3f800000.
    const auto biased = static_cast<std::uint32_t>(r.exponent + single_bias);
    return sign | (biased << single_fraction_bits) | (fraction & single_fraction_mask);
}
