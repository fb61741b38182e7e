#pragma once

// Exact decimal expansions of binary values for the decimal tests,
// computed in base 10^9 so that they owe nothing to the conversion's own
// big integers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A non-negative integer in base 10^9, least significant limb first.
struct decimal_integer {
    std::vector<std::uint64_t> limbs;
};

inline constexpr std::uint64_t decimal_base = 1'000'000'000;

inline void multiply_small(decimal_integer& x, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : x.limbs) {
        const std::uint64_t product = limb * factor + carry;
        limb = product % decimal_base;
        carry = product / decimal_base;
    }
    while (carry != 0) {
        x.limbs.push_back(carry % decimal_base);
        carry /= decimal_base;
    }
}

inline void add_small(decimal_integer& x, std::uint64_t addend) {
    for (std::size_t i = 0; addend != 0; ++i) {
        if (i == x.limbs.size()) {
            x.limbs.push_back(0);
        }
        const std::uint64_t sum = x.limbs[i] + addend;
        x.limbs[i] = sum % decimal_base;
        addend = sum / decimal_base;
    }
}

// high * 2^64 + low.
inline decimal_integer decimal_from_bits(std::uint64_t high, std::uint64_t low) {
    decimal_integer x;
    for (int i = 63; i >= 0; --i) {
        multiply_small(x, 2);
        add_small(x, (high >> i) & 1u);
    }
    for (int i = 63; i >= 0; --i) {
        multiply_small(x, 2);
        add_small(x, (low >> i) & 1u);
    }
    return x;
}

inline void multiply_power(decimal_integer& x, std::uint64_t base, std::uint64_t step_factor,
                           int step, int exponent) {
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
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

// The exact decimal text of (high * 2^64 + low) * 2^binary_exponent: an
// integer, or the digits of the odd multiple of 5^k followed by "e-k".
inline std::string exact_decimal(std::uint64_t high, std::uint64_t low, int binary_exponent) {
    decimal_integer x = decimal_from_bits(high, low);
    if (binary_exponent >= 0) {
        multiply_power(x, 2, std::uint64_t{1} << 29, 29, binary_exponent);
        return decimal_string(x);
    }
    multiply_power(x, 5, 1220703125u, 13, -binary_exponent);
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
