#pragma once

#include <cstdint>
#include <random>

#include "fpu/extended.h"

// Operands at the edges of every field of the format, mixed with random
// ones, in canonical encodings only; NaNs quiet and signaling.
struct operand_generator {
    std::mt19937_64 random{0x5eed'2026u};

    std::uint64_t bits() { return random(); }

    std::uint64_t significand() {
        switch (bits() % 8) {
        case 0:
            return extended_integer_bit;
        case 1:
            return ~std::uint64_t{0};
        case 2:
            return extended_integer_bit | 1u;
        case 3: // a short significand: exact quotients and ties are likely
            return extended_integer_bit | ((bits() & 0xffffu) << 47);
        case 4:
            return extended_integer_bit | (bits() >> (1 + bits() % 63));
        case 5:
            return ~std::uint64_t{0} << (bits() % 64);
        default:
            return extended_integer_bit | bits();
        }
    }

    std::uint16_t biased_exponent() {
        switch (bits() % 6) {
        case 0:
            return static_cast<std::uint16_t>(1 + bits() % 40);
        case 1:
            return static_cast<std::uint16_t>(0x7ffe - bits() % 40);
        case 2:
            return static_cast<std::uint16_t>(extended_bias - 20 + bits() % 40);
        default:
            return static_cast<std::uint16_t>(1 + bits() % 0x7ffe);
        }
    }

    // Quiet and signaling alike. The payloads are often one of a few, so
    // that two NaNs of the same significand (or of the same payload, one
    // quiet and one not) meet often enough to test the tie rules.
    extended nan(bool negative) {
        const bool quiet = (bits() & 1u) != 0;
        std::uint64_t payload = bits() % 4 == 0 ? bits() % 3 : bits() >> 2;
        payload &= extended_quiet_bit - 1;
        if (!quiet && payload == 0) {
            payload = 1; // a zero payload without the quiet bit is an infinity
        }
        return make_extended(negative, extended_max_biased,
                             extended_integer_bit |
                                 (quiet ? extended_quiet_bit : std::uint64_t{0}) | payload);
    }

    extended finite_or_special() {
        const bool negative = (bits() & 1u) != 0;
        switch (bits() % 32) {
        case 0:
            return extended_zero(negative);
        case 1:
            return extended_infinity(negative);
        case 2:
        case 3:
            return nan(negative);
        case 4:
        case 5:
            return make_extended(negative, 0, significand() >> (1 + bits() % 63));
        default:
            return make_extended(negative, biased_exponent(), significand());
        }
    }
};
