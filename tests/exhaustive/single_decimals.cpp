#include "single_decimals.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint32_t fraction_bits = 23;
constexpr std::uint32_t fraction_mask = (1u << fraction_bits) - 1;
// value = significand * 2^(biased - this), 1 for the denormals.
constexpr int exponent_offset = 150;

struct single_parts {
    std::uint32_t significand;
    int scale; // value = significand * 2^scale
};

single_parts parts_of(std::uint32_t pattern) {
    const std::uint32_t biased = pattern >> fraction_bits;
    const std::uint32_t fraction = pattern & fraction_mask;
    if (biased == 0) {
        return {fraction, 1 - exponent_offset};
    }
    return {fraction | (1u << fraction_bits), static_cast<int>(biased) - exponent_offset};
}

// 2^scale as a decimal: its integer and its fraction digits.
struct decimal_power {
    wide_decimal integer;
    int fraction;
};

decimal_power power_of_two(int scale) {
    if (scale >= 0) {
        return {wide_power(2, scale), 0};
    }
    return {wide_power(5, -scale), -scale};
}

wide_decimal times(const wide_decimal& x, std::uint32_t factor) {
    wide_decimal product = x;
    wide_multiply(product, factor);
    return product;
}

wide_decimal shifted(const wide_decimal& x, int digits) {
    wide_decimal product = x;
    wide_shift_decimal(product, digits);
    return product;
}

// The place of a digit worth less than 2^(exponent - 72), a 256th of half a
// 64-bit unit of a value in [2^exponent, 2^(exponent + 1)), and below every
// digit already written. 30103 / 100000 is a little above log10(2).
int far_place(int exponent, int fraction) {
    return std::max(fraction + 1, (72 - exponent) * 30103 / 100000 + 1);
}

char* append_far_digit(char* out, int fraction, int place) {
    if (fraction == 0) {
        *out++ = '.';
    }
    const int zeros = place - fraction - 1;
    std::memset(out, '0', static_cast<std::size_t>(zeros));
    out += zeros;
    *out++ = '1';
    return out;
}

// One less in the last digit, borrowing past zeros and the point.
void lower_last_digit(char* begin, char* end) {
    for (char* p = end; p-- != begin;) {
        if (*p == '.') {
            continue;
        }
        if (*p != '0') {
            --*p;
            return;
        }
        *p = '9';
    }
}

} // namespace

void decimals_start(single_decimals& d, std::uint32_t pattern) {
    const single_parts s = parts_of(pattern);
    d.pattern = pattern;
    d.value_exponent = s.scale + static_cast<int>(std::bit_width(s.significand)) - 1;
    // Every run of normals is one binade; among the denormals a run ends
    // where the significand gains a bit, for the midpoint's binade moves.
    if ((pattern >> fraction_bits) != 0) {
        d.run_end = ((pattern >> fraction_bits) + 1) << fraction_bits;
        d.midpoint_exponent = d.value_exponent;
    } else if (s.significand == 0) {
        d.run_end = 1;
        d.midpoint_exponent = s.scale - 1;
    } else {
        d.run_end = std::bit_floor(s.significand) << 1;
        d.midpoint_exponent = d.value_exponent;
    }

    // The single: significand * 2^scale.
    const decimal_power unit = power_of_two(s.scale);
    d.value_step = unit.integer;
    d.value_fraction = unit.fraction;
    d.value = times(d.value_step, s.significand);

    // The midpoint: (2 * significand + 1) * 2^(scale - 1).
    const decimal_power half = power_of_two(s.scale - 1);
    d.midpoint_fraction = half.fraction;
    d.midpoint_step = times(half.integer, 2);
    d.midpoint = times(half.integer, 2 * s.significand + 1);

    // Half a 64-bit unit at the midpoint: 2^(midpoint_exponent - 64). Its
    // decimal has more fraction digits than the midpoint's whenever it has
    // any, so the midpoint is scaled to its digits.
    const decimal_power half_unit = power_of_two(d.midpoint_exponent - 64);
    const int extra = half_unit.fraction - d.midpoint_fraction;
    d.half_unit_fraction = std::max(half_unit.fraction, d.midpoint_fraction);
    const wide_decimal base = shifted(d.midpoint, std::max(extra, 0));
    const wide_decimal away = shifted(half_unit.integer, std::max(-extra, 0));
    d.half_unit_step = shifted(d.midpoint_step, std::max(extra, 0));
    d.above = base;
    wide_add(d.above, away);
    d.below = base;
    wide_subtract(d.below, away);
}

void decimals_next(single_decimals& d) {
    ++d.pattern;
    if (d.pattern == d.run_end) {
        decimals_start(d, d.pattern);
        return;
    }
    wide_add(d.value, d.value_step);
    wide_add(d.midpoint, d.midpoint_step);
    wide_add(d.above, d.half_unit_step);
    wide_add(d.below, d.half_unit_step);
}

char* decimals_write(const single_decimals& d, decimal_kind kind, char* out) {
    switch (kind) {
    case kind_single:
        return wide_write(out, d.value, d.value_fraction);
    case kind_midpoint:
        return wide_write(out, d.midpoint, d.midpoint_fraction);
    case kind_midpoint_far_digit: {
        char* end = wide_write(out, d.midpoint, d.midpoint_fraction);
        return append_far_digit(end, d.midpoint_fraction,
                                far_place(d.midpoint_exponent, d.midpoint_fraction));
    }
    case kind_midpoint_lowered: {
        char* end = wide_write(out, d.midpoint, d.midpoint_fraction);
        lower_last_digit(out, end);
        return end;
    }
    case kind_above_midpoint:
        return wide_write(out, d.above, d.half_unit_fraction);
    case kind_below_midpoint:
        return wide_write(out, d.below, d.half_unit_fraction);
    case kind_above_midpoint_far_digit: {
        char* end = wide_write(out, d.above, d.half_unit_fraction);
        return append_far_digit(end, d.half_unit_fraction,
                                far_place(d.midpoint_exponent, d.half_unit_fraction));
    }
    case decimal_kind_count:
        break;
    }
    return out;
}
