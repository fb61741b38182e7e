#include <bit>
#include <cstdint>

#include "fpu/internal/decimal_paths.h"

// Bounds on D * 10^q from 128-bit powers of five, the method of Eisel and
// Lemire (Lemire, "Number parsing at a gigabyte per second", 2021): the
// leading digits times a truncated power of five, once rounded down and
// once up, bracket the value; where the two agree on every bit that
// decides the rounding, those bits are the value's own.

namespace {

// mantissa * 2^exponent, the mantissa's bit 127 set.
struct power_bound {
    u128 mantissa;
    std::int32_t exponent;
};

constexpr power_bound exact_one{{extended_integer_bit, 0}, -127};

// The product of two bounds, rounded down or up to 128 bits, so that a
// chain of them stays a lower or an upper bound.
constexpr power_bound multiply_bounds(power_bound a, power_bound b, bool upward) {
    const u256 p = multiply_128(a.mantissa, b.mantissa);
    power_bound r{};
    bool lost = false;
    if ((p.word[3] >> 63) != 0) {
        r.mantissa = {p.word[3], p.word[2]};
        lost = (p.word[1] | p.word[0]) != 0;
        r.exponent = a.exponent + b.exponent + 128;
    } else {
        r.mantissa = {(p.word[3] << 1) | (p.word[2] >> 63), (p.word[2] << 1) | (p.word[1] >> 63)};
        lost = (p.word[1] << 1) != 0 || p.word[0] != 0;
        r.exponent = a.exponent + b.exponent + 127;
    }
    if (upward && lost) {
        ++r.mantissa.low;
        if (r.mantissa.low == 0 && ++r.mantissa.high == 0) {
            r.mantissa = {extended_integer_bit, 0};
            ++r.exponent;
        }
    }
    return r;
}

// Enough squarings for every decimal exponent this path meets.
constexpr int power_steps = 13;
static_assert((1 << power_steps) > first_overflowing_decade &&
              (1 << power_steps) > 38 - last_vanishing_decade);

struct power_table {
    power_bound lower[power_steps]; // 5^(±2^i), rounded down
    power_bound upper[power_steps]; // rounded up
};

constexpr power_table make_power_table(power_bound lower, power_bound upper) {
    power_table t{};
    t.lower[0] = lower;
    t.upper[0] = upper;
    for (int i = 1; i < power_steps; ++i) {
        t.lower[i] = multiply_bounds(t.lower[i - 1], t.lower[i - 1], false);
        t.upper[i] = multiply_bounds(t.upper[i - 1], t.upper[i - 1], true);
    }
    return t;
}

// 5 is exact; 1/5 lies between 0xcc..cc and 0xcc..cd times 2^-130.
constexpr power_bound five{{0xa000000000000000u, 0}, -125};
constexpr power_table positive_powers = make_power_table(five, five);
constexpr power_table negative_powers =
    make_power_table({{0xccccccccccccccccu, 0xccccccccccccccccu}, -130},
                     {{0xccccccccccccccccu, 0xcccccccccccccccdu}, -130});

struct power_interval {
    power_bound lower;
    power_bound upper;
};

power_interval power_of_five_bounds(std::int32_t exponent) {
    const power_table& table = exponent >= 0 ? positive_powers : negative_powers;
    const auto magnitude = static_cast<std::uint32_t>(exponent >= 0 ? exponent : -exponent);
    power_interval r{exact_one, exact_one};
    for (int i = 0; i < power_steps; ++i) {
        if (((magnitude >> i) & 1u) != 0) {
            r.lower = multiply_bounds(r.lower, table.lower[i], false);
            r.upper = multiply_bounds(r.upper, table.upper[i], true);
        }
    }
    return r;
}

// As many leading digits as always fit in 128 bits (10^38 < 2^128).
constexpr std::uint32_t wide_digits = 38;

u128 digits_to_128(const char* digits, std::uint32_t count) {
    u128 x{0, 0};
    for (std::uint32_t i = 0; i < count; ++i) {
        const u128 low = multiply_wide(x.low, 10);
        const std::uint64_t sum = low.low + static_cast<std::uint64_t>(digits[i]);
        x.high = x.high * 10 + low.high + (sum < low.low ? 1u : 0u);
        x.low = sum;
    }
    return x;
}

// Whether the known bits after the first `kept` of the 96 (the significand
// and 32 bits below it) are all zero or a one followed by zeros: then the
// value may be exact or a tie at that place.
bool looks_exact_or_tie(std::uint64_t significand, std::uint64_t below, int kept) {
    std::uint64_t high = significand;
    std::uint64_t low = below << 32;
    if (kept == 64) {
        high = low;
        low = 0;
    } else if (kept > 0) {
        high = (high << kept) | (low >> (64 - kept));
        low <<= kept;
    }
    return low == 0 && (high == 0 || high == extended_integer_bit);
}

} // namespace

// The number's value lies between two products, of the leading digits and
// of one unit more in their last place (when digits follow), with the lower
// and the upper bound of the power. Where both products agree on the top
// 96 bits, those are the value's own; they decide the rounding unless the
// 32 below the significand look like an exact value or a tie, and then the
// exact path decides. A denormal rounds higher up, at its own last place,
// and the bits below that place must not look so either.
path_result decimal_eisel_lemire(const significant_decimal& d) {
    const std::uint32_t used = d.count < wide_digits ? d.count : wide_digits;
    const u128 low_digits = digits_to_128(d.digits, used);
    u128 high_digits = low_digits;
    if (d.count > used || d.dropped_nonzero) {
        // Cannot wrap: the digits are below 10^38.
        if (++high_digits.low == 0) {
            ++high_digits.high;
        }
    }
    const auto q = static_cast<std::int32_t>(d.point - std::int64_t{used});
    const power_interval power = power_of_five_bounds(q);
    if (power.lower.exponent != power.upper.exponent) {
        return undecided;
    }
    const u256 low = multiply_128(low_digits, power.lower.mantissa);
    const u256 high = multiply_128(high_digits, power.upper.mantissa);
    const int width = bit_width_256(low);
    if (bit_width_256(high) != width) {
        return undecided;
    }
    const int from = width - 128; // the products have at least 128 bits
    const std::uint64_t significand = bits_at(low, from + 64);
    const std::uint64_t below = bits_at(low, from) >> 32;
    if (significand != bits_at(high, from + 64) || below != (bits_at(high, from) >> 32)) {
        return undecided;
    }
    const std::int32_t exponent = width - 1 + power.lower.exponent + q;
    const int kept = exponent - extended_min_exponent + 64;
    if (looks_exact_or_tie(significand, below, 64) ||
        (kept >= 0 && kept < 64 && looks_exact_or_tie(significand, below, kept))) {
        return undecided;
    }
    // The sticky bit stands for the unknown bits below the 96: never all
    // zero, since the value does not look exact.
    return {true, {d.negative, exponent, significand, (below << 32) | 1u}};
}
