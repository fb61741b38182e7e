#include "estimator/duration/fixed_point.h"

#include <cstdint>
#include <string_view>

#include "fpu/single.h"
#include "text/text_builder.h"

// The digits come from the single's exact binary value with integer
// arithmetic only: no floating-point library, no locale, the same digits on
// every platform.

namespace {

constexpr int fraction_digits = 6;
constexpr std::uint64_t millionths_per_unit = 1000000;
// Digits worked out exactly; any position past them is written as "0".
constexpr int significant_digits = 18;
// Below this every digit down to the sixth decimal fits in those 18.
constexpr std::uint64_t exact_below = 1000000000000;

// A finite single is exactly significand * 2^exponent.
struct binary_value {
    std::uint32_t significand;
    int exponent;
};

binary_value decompose(std::uint32_t magnitude_bits) {
    const auto biased = static_cast<int>(magnitude_bits >> single_fraction_bits);
    const std::uint32_t fraction = magnitude_bits & single_fraction_mask;
    if (biased == 0) {
        return {fraction, single_denormal_exponent};
    }
    return {fraction | single_integer_bit, biased - single_bias - single_fraction_bits};
}

// The value times 10^6, rounded to an integer with ties to even; the value
// is below 10^12, so the product stays below 10^18.
std::uint64_t to_millionths(binary_value v) {
    if (v.exponent >= 0) {
        return (std::uint64_t{v.significand} << v.exponent) * millionths_per_unit;
    }
    const std::uint64_t scaled = std::uint64_t{v.significand} * millionths_per_unit; // < 2^44
    const int shift = -v.exponent;
    if (shift > 45) {
        return 0; // below a quarter of a millionth
    }
    const std::uint64_t whole = scaled >> shift;
    const std::uint64_t rest = scaled - (whole << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1u) != 0);
    return whole + (up ? 1u : 0u);
}

// The decimal digits of a whole number significand * 2^exponent (below
// 2^128, so at most 39 digits), most significant first; returns the count.
int whole_digits(binary_value v, char (&digits)[40]) {
    std::uint32_t limbs[5] = {}; // least significant first
    const int limb = v.exponent / 32;
    const std::uint64_t placed = std::uint64_t{v.significand} << (v.exponent % 32);
    limbs[limb] = static_cast<std::uint32_t>(placed);
    limbs[limb + 1] = static_cast<std::uint32_t>(placed >> 32);

    char reversed[40];
    int count = 0;
    bool more = true;
    while (more) {
        std::uint64_t remainder = 0;
        more = false;
        for (int i = 4; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
            more = more || limbs[i] != 0;
        }
        reversed[count++] = static_cast<char>('0' + remainder);
    }
    for (int i = 0; i < count; ++i) {
        digits[i] = reversed[count - 1 - i];
    }
    return count;
}

// A whole number of 10^12 or more: its first 18 significant digits,
// correctly rounded, then zeros in every later place. No single has a 19th
// digit of 5 followed by zeros only, and none rounds up to a 1 followed by
// 18 zeros (the largest, 3.4028...e38, does not begin with 9s), but both
// cases are handled all the same.
void append_large(text_builder& out, binary_value v) {
    char digits[40];
    int count = whole_digits(v, digits);
    if (count > significant_digits) {
        const char first_dropped = digits[significant_digits];
        bool rest_nonzero = false;
        for (int i = significant_digits + 1; i < count; ++i) {
            rest_nonzero = rest_nonzero || digits[i] != '0';
            digits[i] = '0';
        }
        digits[significant_digits] = '0';
        const bool odd = ((digits[significant_digits - 1] - '0') & 1) != 0;
        bool carry = first_dropped > '5' || (first_dropped == '5' && (rest_nonzero || odd));
        for (int i = significant_digits - 1; carry && i >= 0; --i) {
            carry = digits[i] == '9';
            digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
        }
        if (carry) {
            digits[0] = '1';
            digits[count++] = '0';
        }
    }
    text_append(out, std::string_view(digits, static_cast<std::size_t>(count)));
    text_append(out, ".000000");
}

void append_value(text_builder& out, std::uint32_t bits) {
    const bool negative = (bits & single_sign_bit) != 0;
    const std::uint32_t magnitude_bits = bits & ~single_sign_bit;
    if (magnitude_bits >= single_infinity) {
        // A NaN cannot come out of an estimate (comparing one stops the
        // run); it is written the way such a reply is typed.
        text_append(out, negative ? '-' : '+');
        text_append(out, magnitude_bits == single_infinity ? "INF" : "NAN");
        return;
    }
    if (negative) {
        text_append(out, '-');
    }
    const binary_value v = decompose(magnitude_bits);
    const bool exact =
        v.exponent < 0 ||
        (v.exponent < 40 && (std::uint64_t{v.significand} << v.exponent) < exact_below);
    if (!exact) {
        append_large(out, v);
        return;
    }
    const std::uint64_t millionths = to_millionths(v);
    text_append_decimal(out, millionths / millionths_per_unit, 1);
    text_append(out, '.');
    text_append_decimal(out, millionths % millionths_per_unit, fraction_digits);
}

} // namespace

void write_fixed_point(single value, text_builder& text) {
    append_value(text, value.bits);
}
