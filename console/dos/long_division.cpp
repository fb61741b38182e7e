// The 64-bit division helpers that a 32-bit compiler calls for `/` and `%`
// on 64-bit integers. The toolchain's own are protected-mode code, so they
// are written here and compiled like the rest of the program.

#include <cstdint>

namespace {

struct halves {
    std::uint32_t quotient;
    std::uint32_t remainder;
};

// One hardware division of high:low by divisor; high < divisor, so the
// quotient fits in 32 bits and the instruction cannot fault.
halves divide_step(std::uint32_t high, std::uint32_t low, std::uint32_t divisor) {
    halves h;
    asm("divl %4" : "=a"(h.quotient), "=d"(h.remainder) : "a"(low), "d"(high), "rm"(divisor));
    return h;
}

std::uint64_t join(std::uint32_t high, std::uint32_t low) {
    return (std::uint64_t{high} << 32) | low;
}

} // namespace

extern "C" {

std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor,
                           std::uint64_t* remainder) {
    const auto n_high = static_cast<std::uint32_t>(dividend >> 32);
    const auto n_low = static_cast<std::uint32_t>(dividend);
    const auto d_high = static_cast<std::uint32_t>(divisor >> 32);
    const auto d_low = static_cast<std::uint32_t>(divisor);
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    if (d_high == 0) {
        // A divisor of 32 bits: schoolbook division in two 32-bit digits.
        // A zero divisor faults in the first step, as hardware division does.
        const halves upper = divide_step(0, n_high, d_low);
        const halves lower = divide_step(upper.remainder, n_low, d_low);
        quotient = join(upper.quotient, lower.quotient);
        rest = lower.remainder;
    } else {
        // The quotient is below 2^32: one bit at a time, from the highest
        // place the divisor fits into.
        rest = dividend;
        int shift = 0;
        while (shift < 32 && (divisor >> (63 - shift)) == 0 && (divisor << (shift + 1)) <= rest) {
            ++shift;
        }
        for (; shift >= 0; --shift) {
            const std::uint64_t part = divisor << shift;
            quotient <<= 1;
            if (rest >= part) {
                rest -= part;
                quotient |= 1u;
            }
        }
    }
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
    return __udivmoddi4(dividend, divisor, nullptr);
}

std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    __udivmoddi4(dividend, divisor, &remainder);
    return remainder;
}
}
