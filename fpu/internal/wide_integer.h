#pragma once

#include <bit>
#include <cstdint>

// Fixed-width unsigned integers of two and four 64-bit words, built from
// 64-bit arithmetic alone so that no compiler extension is needed.

struct u128 {
    std::uint64_t high;
    std::uint64_t low;
};

// The full 128-bit product of two 64-bit numbers, from 32-bit halves.
constexpr u128 multiply_wide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & 0xffffffffu;
    const std::uint64_t a_high = a >> 32;
    const std::uint64_t b_low = b & 0xffffffffu;
    const std::uint64_t b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t high_high = a_high * b_high;
    const std::uint64_t middle =
        (low_low >> 32) + (low_high & 0xffffffffu) + (high_low & 0xffffffffu);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xffffffffu)};
}

constexpr int bit_width_128(u128 x) {
    return x.high != 0 ? 128 - std::countl_zero(x.high) : 64 - std::countl_zero(x.low);
}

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
    const u128 ll = multiply_wide(a.low, b.low);
    const u128 lh = multiply_wide(a.low, b.high);
    const u128 hl = multiply_wide(a.high, b.low);
    const u128 hh = multiply_wide(a.high, b.high);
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
