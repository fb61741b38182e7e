#pragma once

#include <cstddef>
#include <cstdint>

#include "fpu/internal/wide_integer.h"

// An unsigned integer of fixed capacity for the exact decimal conversion:
// 32-bit limbs, least significant first, with no heap behind it. The
// capacity covers the largest number the conversion ever builds (the kept
// digits scaled against the largest power of five the range can ask for,
// about 38,300 bits); an operation whose result would not fit drops the bits
// beyond it rather than writing past the record.
inline constexpr std::size_t big_integer_limbs = 1248;
inline constexpr std::uint32_t big_integer_bits = big_integer_limbs * 32;

struct big_integer {
    // Limbs in use; the top one is never zero. Zero has none.
    std::uint32_t used = 0;
    std::uint32_t limbs[big_integer_limbs];
};

void big_set(big_integer& x, std::uint64_t value);
bool big_is_zero(const big_integer& x);

// x = x * factor + addend.
void big_multiply_add(big_integer& x, std::uint32_t factor, std::uint32_t addend);
void big_multiply_power_of_five(big_integer& x, std::uint32_t exponent);
void big_shift_left(big_integer& x, std::uint32_t count);
void big_shift_right(big_integer& x, std::uint32_t count);

// Negative, zero or positive as a is below, equal to or above b.
int big_compare(const big_integer& a, const big_integer& b);
// a = a - b; the caller ensures a >= b.
void big_subtract(big_integer& a, const big_integer& b);

// Position of the highest set bit plus one; 0 for zero.
std::uint32_t big_bit_length(const big_integer& x);
// The 64 bits of x from bit `low` upward (bits below 0 read as zero).
std::uint64_t big_bits_at(const big_integer& x, std::int64_t low);
// Whether any bit below bit `position` is set.
bool big_any_bit_below(const big_integer& x, std::int64_t position);
