#pragma once

#include <cstdint>

// The 80-bit extended format, held exactly as the coprocessor stores it:
// a 64-bit significand with an explicit integer bit, then sign and a 15-bit
// exponent biased by 16383. Only canonical encodings are ever produced:
// normals have the integer bit set, denormals and zeros have a biased
// exponent of 0, infinities and NaNs a biased exponent of 0x7fff with the
// integer bit set.
struct extended {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
};

// The format's constants, in one place: every other file takes them from here.
inline constexpr int extended_precision = 64;
inline constexpr int extended_bias = 16383;
inline constexpr std::uint16_t extended_max_biased = 0x7fff;
// Unbiased exponents of the smallest and the largest normal binade.
inline constexpr std::int32_t extended_min_exponent = 1 - extended_bias;
inline constexpr std::int32_t extended_max_exponent = extended_max_biased - 1 - extended_bias;
inline constexpr std::uint16_t extended_sign_bit = 0x8000u;
inline constexpr std::uint64_t extended_integer_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t extended_quiet_bit = std::uint64_t{1} << 62;
// The range in decimal: the largest finite value is about 1.19 * 10^4932,
// so 10^4932 is the largest power of ten within it.
inline constexpr std::int32_t extended_max_decimal_exponent = 4932;

constexpr extended make_extended(bool negative, std::uint16_t biased_exponent,
                                 std::uint64_t significand) {
    return extended{significand, static_cast<std::uint16_t>((negative ? extended_sign_bit : 0u) |
                                                            biased_exponent)};
}

constexpr bool extended_negative(extended x) {
    return (x.sign_exponent & extended_sign_bit) != 0;
}
constexpr std::uint16_t extended_biased_exponent(extended x) {
    return static_cast<std::uint16_t>(x.sign_exponent & extended_max_biased);
}

constexpr bool extended_is_nan(extended x) {
    return extended_biased_exponent(x) == extended_max_biased &&
           (x.significand & ~extended_integer_bit) != 0;
}
constexpr bool extended_is_infinity(extended x) {
    return extended_biased_exponent(x) == extended_max_biased &&
           (x.significand & ~extended_integer_bit) == 0;
}
constexpr bool extended_is_zero(extended x) {
    return extended_biased_exponent(x) == 0 && x.significand == 0;
}
constexpr bool extended_is_denormal(extended x) {
    return extended_biased_exponent(x) == 0 && x.significand != 0;
}

constexpr extended extended_zero(bool negative) {
    return make_extended(negative, 0, 0);
}
constexpr extended extended_infinity(bool negative) {
    return make_extended(negative, extended_max_biased, extended_integer_bit);
}
constexpr bool operator==(extended a, extended b) {
    return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}
