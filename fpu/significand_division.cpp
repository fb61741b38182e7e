/*
 * Divides two significands into 64 quotient bits, with the next bit and a sticky bit for the
 * remainder in extra. If both operands have bit 63 set, so does the quotient.
 */
#include "fpu/internal/significand_division.h"

#include <cstdint>

// Restoring division a bit at a time: portable, with no wider type than 64
// bits, and obviously exact.
unpacked_value divide_significands(std::uint64_t dividend, std::uint64_t divisor) {
    unpacked_value q;
    std::uint64_t remainder = dividend;
    bool carry = false;
    if (dividend < divisor) {
        carry = (remainder >> 63) != 0;
        remainder <<= 1;
        q.exponent = -1;
    }
    std::uint64_t quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
        quotient <<= 1;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1u;
        }
        // Doubling can push the remainder past 64 bits; carry holds that bit, and the wrapping
        // subtraction then still gives the right difference.
        carry = (remainder >> 63) != 0;
        remainder <<= 1;
    }
    const bool round = carry || remainder >= divisor;
    if (round) {
        remainder -= divisor;
    }
    q.significand = quotient;
    q.extra = (round ? std::uint64_t{1} << 63 : 0u) | static_cast<std::uint64_t>(remainder != 0);
    return q;
}
