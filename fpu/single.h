#pragma once

#include <cstdint>

// The single-precision format as bits: sign, an 8-bit exponent biased by
// 127 and 23 fraction bits with the integer bit implied. Host floating point
// never touches a single: where a calling convention passes a float through
// a coprocessor, passing one would need that coprocessor and would quiet a
// signaling NaN on the way.
struct single {
    std::uint32_t bits;
};

inline constexpr int single_precision = 24;
inline constexpr int single_fraction_bits = single_precision - 1;
inline constexpr int single_bias = 127;
// Unbiased exponents of the smallest and the largest normal binade, and of
// the smallest denormal's one bit.
inline constexpr std::int32_t single_min_exponent = 1 - single_bias;
inline constexpr std::int32_t single_max_exponent = single_bias;
inline constexpr std::int32_t single_denormal_exponent = single_min_exponent - single_fraction_bits;

inline constexpr std::uint32_t single_sign_bit = 0x80000000u;
inline constexpr std::uint32_t single_exponent_mask = 0x7f800000u;
inline constexpr std::uint32_t single_fraction_mask = 0x007fffffu;
inline constexpr std::uint32_t single_integer_bit = 0x00800000u;
inline constexpr std::uint32_t single_quiet_bit = 0x00400000u;
inline constexpr std::uint32_t single_max_biased = single_exponent_mask >> single_fraction_bits;

// Magnitudes as bit patterns: every value at or above the infinity's is a NaN.
inline constexpr std::uint32_t single_infinity = single_exponent_mask;
inline constexpr std::uint32_t single_default_quiet_nan = single_exponent_mask | single_quiet_bit;

constexpr single signed_single(bool negative, std::uint32_t magnitude) {
    return {magnitude | (negative ? single_sign_bit : 0u)};
}
