#include <bit>
#include <cstdint>

#include "fpu/big_integer.h"
#include "fpu/decimal_number.h"
#include "fpu/operations.h"
#include "fpu/round_pack.h"

// The digits d1 d2 ... dn (trailing zeros removed) with the decimal exponent
// q stand for D * 10^q, D the integer they spell. Three ways lead to the
// rounded value, cheapest first: exact 64-bit arithmetic when D and q are
// small; bounds on D * 10^q from 128-bit powers of five, enough whenever the
// bits they agree on already decide the rounding; and exact big-integer
// arithmetic for what is left (values next to a tie or a representable
// number, and denormals).

namespace {

// The value lies in [10^(p-1), 10^p), where p is the point moved by the
// written exponent. From 10^4933 on it is beyond the largest finite value
// (about 1.19 * 10^4932); below 10^-4952 it is under half the smallest
// denormal (2^-16446, about 1.8 * 10^-4951).
constexpr std::int64_t first_overflowing_decade = 4934;
constexpr std::int64_t last_vanishing_decade = -4952;

constexpr std::int32_t smallest_normal_exponent = -16382;
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// The exact big-integer work stays within the fixed capacity: the divisor
// 5^k with k up to the kept digits plus the deepest decade, shifted by the
// quotient's 67 bits, is the largest number built (log2(5) < 2.3220).
constexpr std::int64_t deepest_power = std::int64_t{decimal_kept_digits} - last_vanishing_decade;
static_assert(deepest_power * 23220 / 10000 + 1 + 67 + 64 < std::int64_t{big_integer_bits});
static_assert(std::int64_t{decimal_kept_digits} * 33220 / 10000 + 1 <
              std::int64_t{big_integer_bits});

// ---------------------------------------------------------------- helpers

struct u128 {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr int bit_width_128(u128 x) {
    return x.high != 0 ? 128 - std::countl_zero(x.high) : 64 - std::countl_zero(x.low);
}

// value = x * 2^scale, x non-zero, with `sticky` standing for a non-zero
// remainder below x.
unpacked_value unpack_wide(bool negative, u128 x, std::int64_t scale, bool sticky) {
    const int lead = bit_width_128(x) - 1;
    const int shift = 127 - lead;
    std::uint64_t high = x.high;
    std::uint64_t low = x.low;
    if (shift >= 64) {
        high = shift < 128 ? low << (shift - 64) : 0; // x is never zero, but stay defined
        low = 0;
    } else if (shift > 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    unpacked_value v;
    v.negative = negative;
    v.exponent = static_cast<std::int32_t>(lead + scale);
    v.significand = high;
    v.extra = low | static_cast<std::uint64_t>(sticky);
    return v;
}

// Far enough out that the rounding routine gives an infinity or a zero and
// raises what that calls for.
unpacked_value beyond_range(bool negative) {
    return {negative, 20000, top_bit, 0};
}
unpacked_value below_range(bool negative) {
    return {negative, -20000, top_bit, 1};
}

// ------------------------------------------------- exact 64-bit fast path

constexpr int largest_small_power = 27; // 5^27 < 2^63

constexpr std::uint64_t power_of_five_64(int exponent) {
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i) {
        p *= 5;
    }
    return p;
}

extended integer_to_extended(bool negative, std::uint64_t x, int extra_exponent) {
    const int zeros = std::countl_zero(x);
    return make_extended(negative,
                         static_cast<std::uint16_t>(extended_bias + 63 - zeros + extra_exponent),
                         x << zeros);
}

// D * 10^q = D * 5^q * 2^q, the product exact in 128 bits.
extended scale_up_exactly(bool negative, std::uint64_t d, int q) {
    const wide_product p = multiply_wide(d, power_of_five_64(q));
    return round_pack_extended(unpack_wide(negative, {p.high, p.low}, q, false));
}

// D / 10^k: both operands are exact extended values, so one division
// rounds the quotient correctly.
extended scale_down_exactly(bool negative, std::uint64_t d, int k) {
    return extended_divide(integer_to_extended(negative, d, 0),
                           integer_to_extended(false, power_of_five_64(k), k));
}

// ------------------------------------------- bounds from powers of five

struct u256 {
    std::uint64_t word[4]; // least significant first
};

constexpr void add_to(u256& x, int index, std::uint64_t value) {
    for (; index < 4 && value != 0; ++index) {
        x.word[index] += value;
        value = x.word[index] < value ? 1u : 0u;
    }
}

constexpr u256 multiply_128(u128 a, u128 b) {
    const wide_product ll = multiply_wide(a.low, b.low);
    const wide_product lh = multiply_wide(a.low, b.high);
    const wide_product hl = multiply_wide(a.high, b.low);
    const wide_product hh = multiply_wide(a.high, b.high);
    u256 r{{ll.low, ll.high, hh.low, hh.high}};
    add_to(r, 1, lh.low);
    add_to(r, 1, hl.low);
    add_to(r, 2, lh.high);
    add_to(r, 2, hl.high);
    return r;
}

constexpr int bit_width_256(const u256& x) {
    for (int i = 3; i >= 0; --i) {
        if (x.word[i] != 0) {
            return 64 * i + 64 - std::countl_zero(x.word[i]);
        }
    }
    return 0;
}

// The 64 bits of x from bit `low` upward; `low` is in [0, 192].
constexpr std::uint64_t bits_at(const u256& x, int low) {
    const int index = low / 64;
    const int shift = low % 64;
    const std::uint64_t lower = x.word[index];
    const std::uint64_t upper = index < 3 ? x.word[index + 1] : 0;
    return shift == 0 ? lower : (lower >> shift) | (upper << (64 - shift));
}

// mantissa * 2^exponent, the mantissa's bit 127 set.
struct power_bound {
    u128 mantissa;
    std::int32_t exponent;
};

constexpr power_bound exact_one{{top_bit, 0}, -127};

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
            r.mantissa = {top_bit, 0};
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
        const wide_product low = multiply_wide(x.low, 10);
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
    return low == 0 && (high == 0 || high == top_bit);
}

// The number's value lies between two products, of the leading digits and
// of one unit more in their last place (when digits follow), with the lower
// and the upper bound of the power. Where both products agree on the top
// 96 bits, those are the value's own; they decide the rounding unless the
// 32 below the significand look like an exact value or a tie, and then the
// exact path decides. A denormal rounds higher up, at its own last place,
// and the bits below that place must not look so either.
bool round_from_bounds(const decimal_number& number, std::uint32_t count, std::int64_t point,
                       unpacked_value& out) {
    const std::uint32_t used = count < wide_digits ? count : wide_digits;
    const u128 low_digits = digits_to_128(number.digits, used);
    u128 high_digits = low_digits;
    if (count > used || number.dropped_nonzero) {
        // Cannot wrap: the digits are below 10^38.
        if (++high_digits.low == 0) {
            ++high_digits.high;
        }
    }
    const auto q = static_cast<std::int32_t>(point - std::int64_t{used});
    const power_interval power = power_of_five_bounds(q);
    if (power.lower.exponent != power.upper.exponent) {
        return false;
    }
    const u256 low = multiply_128(low_digits, power.lower.mantissa);
    const u256 high = multiply_128(high_digits, power.upper.mantissa);
    const int width = bit_width_256(low);
    if (bit_width_256(high) != width) {
        return false;
    }
    const int from = width - 128; // the products have at least 128 bits
    const std::uint64_t significand = bits_at(low, from + 64);
    const std::uint64_t below = bits_at(low, from) >> 32;
    if (significand != bits_at(high, from + 64) || below != (bits_at(high, from) >> 32)) {
        return false;
    }
    const std::int32_t exponent = width - 1 + power.lower.exponent + q;
    const int kept = exponent - smallest_normal_exponent + 64;
    if (looks_exact_or_tie(significand, below, 64) ||
        (kept >= 0 && kept < 64 && looks_exact_or_tie(significand, below, kept))) {
        return false;
    }
    out.negative = number.negative;
    out.exponent = exponent;
    out.significand = significand;
    out.extra = (below << 32) | 1u;
    return true;
}

// -------------------------------------------------------- exact slow path

void digits_to_big(big_integer& x, const char* digits, std::uint32_t count) {
    big_set(x, 0);
    std::uint32_t i = 0;
    while (i < count) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::uint32_t j = 0; j < 9 && i < count; ++j, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i]);
            scale *= 10;
        }
        big_multiply_add(x, scale, chunk);
    }
}

// D * 5^q * 2^q: the top 128 bits of the exact product, the rest as sticky.
unpacked_value scale_up_big(big_integer& d, bool negative, std::int64_t q, bool sticky) {
    big_multiply_power_of_five(d, static_cast<std::uint32_t>(q));
    const std::int64_t width = big_bit_length(d);
    unpacked_value v;
    v.negative = negative;
    v.exponent = static_cast<std::int32_t>(width - 1 + q);
    v.significand = big_bits_at(d, width - 64);
    v.extra = big_bits_at(d, width - 128) |
              static_cast<std::uint64_t>(sticky || big_any_bit_below(d, width - 128));
    return v;
}

// D / (5^k * 2^k): 66 or 67 quotient bits of D * 2^s / 5^k by restoring
// division, the remainder as sticky. `divisor` is scratch space.
unpacked_value scale_down_big(big_integer& d, big_integer& divisor, bool negative, std::int64_t k,
                              bool sticky) {
    big_set(divisor, 1);
    big_multiply_power_of_five(divisor, static_cast<std::uint32_t>(k));
    const std::int64_t s = std::int64_t{big_bit_length(divisor)} - big_bit_length(d) + 66;
    if (s >= 0) {
        big_shift_left(d, static_cast<std::uint32_t>(s));
    } else {
        big_shift_left(divisor, static_cast<std::uint32_t>(-s));
    }
    constexpr int quotient_bits = 67;
    big_shift_left(divisor, quotient_bits - 1);
    u128 quotient{0, 0};
    for (int bit = quotient_bits - 1; bit >= 0; --bit) {
        if (big_compare(d, divisor) >= 0) {
            big_subtract(d, divisor);
            if (bit >= 64) {
                quotient.high |= std::uint64_t{1} << (bit - 64);
            } else {
                quotient.low |= std::uint64_t{1} << bit;
            }
        }
        if (bit > 0) {
            big_shift_right(divisor, 1);
        }
    }
    return unpack_wide(negative, quotient, -(s + k), sticky || !big_is_zero(d));
}

unpacked_value exact_value(const decimal_number& number, std::uint32_t count, std::int64_t q) {
    big_integer d;
    digits_to_big(d, number.digits, count);
    if (q >= 0) {
        return scale_up_big(d, number.negative, q, number.dropped_nonzero);
    }
    big_integer divisor;
    return scale_down_big(d, divisor, number.negative, -q, number.dropped_nonzero);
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
        const int small_q = static_cast<int>(q);
        return small_q >= 0 ? scale_up_exactly(number.negative, d, small_q)
                            : scale_down_exactly(number.negative, d, -small_q);
    }

    unpacked_value v;
    if (!round_from_bounds(number, count, point, v)) {
        v = exact_value(number, count, q);
    }
    return round_pack_extended(v);
}
