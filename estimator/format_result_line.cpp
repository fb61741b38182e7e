#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "estimator/duration.h"

// The digits come from the single's exact binary value with integer
// arithmetic only: no floating-point library, no locale, the same digits on
// every platform.

namespace {

constexpr std::string_view line_start = "Transfer will take approximately ";

std::string_view unit_text(time_unit unit) {
    switch (unit) {
    case unit_hours:
        return " hours.\n";
    case unit_seconds:
        return " seconds.\n";
    case unit_minutes:
        break;
    }
    return " minutes.\n";
}

constexpr int fraction_digits = 6;
constexpr std::uint64_t millionths_per_unit = 1000000;
// Digits worked out exactly; any position past them is written as "0".
constexpr int significant_digits = 18;
// Below this every digit down to the sixth decimal fits in those 18.
constexpr std::uint64_t exact_below = 1000000000000;

void append(result_line& line, std::string_view text) {
    std::memcpy(line.text + line.length, text.data(), text.size());
    line.length += text.size();
}

void append(result_line& line, char c) {
    line.text[line.length++] = c;
}

// A finite single is exactly significand * 2^exponent.
struct binary_value {
    std::uint32_t significand;
    int exponent;
};

binary_value decompose(std::uint32_t magnitude_bits) {
    const auto biased = static_cast<int>(magnitude_bits >> 23);
    const std::uint32_t fraction = magnitude_bits & 0x007fffffu;
    if (biased == 0) {
        return {fraction, -149};
    }
    return {fraction | 0x00800000u, biased - 150};
}

void append_unsigned(result_line& line, std::uint64_t n, int at_least) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (; count < at_least; ++count) {
        digits[count] = '0';
    }
    while (count > 0) {
        append(line, digits[--count]);
    }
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
void append_large(result_line& line, binary_value v) {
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
    append(line, std::string_view(digits, static_cast<std::size_t>(count)));
    append(line, ".000000");
}

void append_value(result_line& line, std::uint32_t bits) {
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitude_bits = bits & 0x7fffffffu;
    if (magnitude_bits >= 0x7f800000u) {
        // A NaN cannot come out of an estimate (comparing one stops the
        // run); it is written the way such a reply is typed.
        append(line, negative ? '-' : '+');
        append(line, magnitude_bits == 0x7f800000u ? "INF" : "NAN");
        return;
    }
    if (negative) {
        append(line, '-');
    }
    const binary_value v = decompose(magnitude_bits);
    const bool exact =
        v.exponent < 0 ||
        (v.exponent < 40 && (std::uint64_t{v.significand} << v.exponent) < exact_below);
    if (!exact) {
        append_large(line, v);
        return;
    }
    const std::uint64_t millionths = to_millionths(v);
    append_unsigned(line, millionths / millionths_per_unit, 1);
    append(line, '.');
    append_unsigned(line, millionths % millionths_per_unit, fraction_digits);
}

} // namespace

result_line format_result_line(duration_estimate estimate) {
    result_line line{};
    append(line, line_start);
    append_value(line, std::bit_cast<std::uint32_t>(estimate.value));
    append(line, unit_text(estimate.unit));
    return line;
}
