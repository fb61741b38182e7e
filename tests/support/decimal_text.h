#pragma once

// Exact decimal expansions of binary values for the decimal tests,
// computed in a power of ten so that they owe nothing to the conversion's
// own big integers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// A non-negative integer in base 10^k, least significant limb first: 10^9
// in 64 bits, except on 32-bit ARM, which has no division instruction and
// divides 64 bits by a long library routine (seconds under an emulator, for
// each program of tests that builds the long texts); there 10^4 in 32 bits,
// whose division by a constant is a multiplication.
#if defined(__arm__)
inline constexpr bool decimal_wide_limbs = false;
#else
inline constexpr bool decimal_wide_limbs = true;
#endif
using decimal_limb = std::conditional_t<decimal_wide_limbs, std::uint64_t, std::uint32_t>;
inline constexpr std::size_t decimal_limb_digits = decimal_wide_limbs ? 9 : 4;
inline constexpr decimal_limb decimal_base = decimal_wide_limbs ? 1'000'000'000 : 10'000;
// The largest powers of two and of five whose product with a limb, plus
// the carry, still fits in a limb.
inline constexpr int decimal_two_step = decimal_wide_limbs ? 29 : 18;
inline constexpr int decimal_five_step = decimal_wide_limbs ? 13 : 8;

struct decimal_integer {
    std::vector<decimal_limb> limbs;
};

inline void multiply_small(decimal_integer& x, decimal_limb factor) {
    decimal_limb carry = 0;
    for (decimal_limb& limb : x.limbs) {
        const decimal_limb product = limb * factor + carry;
        limb = product % decimal_base;
        carry = product / decimal_base;
    }
    while (carry != 0) {
        x.limbs.push_back(carry % decimal_base);
        carry /= decimal_base;
    }
}

inline void add_small(decimal_integer& x, decimal_limb addend) {
    for (std::size_t i = 0; addend != 0; ++i) {
        if (i == x.limbs.size()) {
            x.limbs.push_back(0);
        }
        const decimal_limb sum = x.limbs[i] + addend;
        x.limbs[i] = sum % decimal_base;
        addend = sum / decimal_base;
    }
}

// high * 2^64 + low.
inline decimal_integer decimal_from_bits(std::uint64_t high, std::uint64_t low) {
    decimal_integer x;
    for (const std::uint64_t word : {high, low}) {
        for (int i = 63; i >= 0; --i) {
            multiply_small(x, 2);
            add_small(x, static_cast<decimal_limb>((word >> i) & 1u));
        }
    }
    return x;
}

// x * base^exponent, `step` powers at a time.
inline void multiply_power(decimal_integer& x, decimal_limb base, int step, int exponent) {
    decimal_limb step_factor = 1;
    for (int i = 0; i < step; ++i) {
        step_factor *= base;
    }
    for (; exponent >= step; exponent -= step) {
        multiply_small(x, step_factor);
    }
    for (; exponent > 0; --exponent) {
        multiply_small(x, base);
    }
}

inline std::string decimal_string(const decimal_integer& x) {
    if (x.limbs.empty()) {
        return "0";
    }
    std::string text = std::to_string(x.limbs.back());
    for (std::size_t i = x.limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(x.limbs[i]);
        text.append(decimal_limb_digits - part.size(), '0');
        text += part;
    }
    return text;
}

// The exact decimal text of (high * 2^64 + low) * 2^binary_exponent: an
// integer, or the digits of the odd multiple of 5^k followed by "e-k".
inline std::string exact_decimal(std::uint64_t high, std::uint64_t low, int binary_exponent) {
    decimal_integer x = decimal_from_bits(high, low);
    if (binary_exponent >= 0) {
        multiply_power(x, 2, decimal_two_step, binary_exponent);
        return decimal_string(x);
    }
    multiply_power(x, 5, decimal_five_step, -binary_exponent);
    return decimal_string(x) + "e-" + std::to_string(-binary_exponent);
}

// The mantissa part of exact_decimal's text and its exponent suffix.
struct decimal_parts {
    std::string digits;
    std::string exponent; // "" or "e-k"
};

inline decimal_parts split_exponent(const std::string& text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return {text, ""};
    }
    return {text.substr(0, e), text.substr(e)};
}

// A little above the exact value: a non-zero digit `depth` places after
// the digits.
inline std::string nudged_up(const std::string& exact, std::size_t depth) {
    const decimal_parts parts = split_exponent(exact);
    return parts.digits + "." + std::string(depth - 1, '0') + "1" + parts.exponent;
}

// A little below: one less in the last digit, then `depth` nines.
inline std::string nudged_down(const std::string& exact, std::size_t depth) {
    decimal_parts parts = split_exponent(exact);
    std::string& d = parts.digits;
    std::size_t i = d.size();
    while (i-- > 0) {
        if (d[i] != '0') {
            --d[i];
            break;
        }
        d[i] = '9';
    }
    return d + "." + std::string(depth, '9') + parts.exponent;
}
