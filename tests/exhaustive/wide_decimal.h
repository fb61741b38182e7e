#pragma once

#include <cstdint>

// A non-negative integer in base 10^9, least significant limb first, in
// fixed storage: the exact decimals of singles and their midpoints, and
// those a 64-bit unit away, fit with room to spare. Every operation is
// integer code over the limbs in use, so that writing billions of exact
// decimals costs little next to reading them.
struct wide_decimal {
    static constexpr int capacity = 32;
    int size; // limbs in use; 0 for zero
    std::uint32_t limbs[capacity];
};

inline constexpr std::uint32_t wide_decimal_base = 1'000'000'000;

wide_decimal wide_from(std::uint32_t value);
// base^exponent, base at most 10.
wide_decimal wide_power(std::uint32_t base, int exponent);

void wide_multiply(wide_decimal& x, std::uint32_t factor);
void wide_shift_decimal(wide_decimal& x, int digits); // times 10^digits
void wide_add(wide_decimal& x, const wide_decimal& addend);
// x - subtrahend, which must not be larger than x.
void wide_subtract(wide_decimal& x, const wide_decimal& subtrahend);

// Writes x * 10^-fraction_digits in positional notation ("0.00125",
// "1.5", "12", "0"), with no sign and no exponent, and returns the end.
// At most 9 * capacity + 3 bytes plus the fraction's leading zeros.
char* wide_write(char* out, const wide_decimal& x, int fraction_digits);
