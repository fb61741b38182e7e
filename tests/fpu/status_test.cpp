#include <gtest/gtest.h>

#include <unistd.h>

#include "fpu/fpu_status.h"
#include "fpu/operations.h"

namespace {

const extended one = make_extended(false, extended_bias, extended_integer_bit);
const extended three = make_extended(false, extended_bias + 1, 0xc000000000000000u);

// The exit status carries the flags the trapping operation raised.
[[noreturn]] void exit_with_flags(unsigned raised) {
    _exit(static_cast<int>(100 + raised));
}

TEST(FpuStatus, FlagsAreStickyUntilCleared) {
    fpu_set_traps(0, nullptr);
    fpu_clear_flags();
    extended_divide(one, three);
    extended_divide(one, extended_zero(false));
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact | flag_zero_divide});
    extended_divide(one, one);
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact | flag_zero_divide});
    fpu_clear_flags();
    EXPECT_EQ(fpu_flags(), 0u);
}

TEST(FpuStatus, MaskedFlagsDoNotTrap) {
    fpu_set_traps(flag_zero_divide, exit_with_flags);
    fpu_clear_flags();
    const extended third = extended_divide(one, three);
    fpu_set_traps(0, nullptr);
    EXPECT_EQ(third.significand, 0xaaaaaaaaaaaaaaabu);
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact});
}

TEST(FpuStatusDeathTest, AnUnmaskedFlagCallsTheHandlerWithEveryFlagRaised) {
    EXPECT_EXIT(
        {
            fpu_set_traps(flag_overflow, exit_with_flags);
            const extended huge = make_extended(false, 0x7ffe, ~std::uint64_t{0});
            extended_divide(huge, make_extended(false, extended_bias - 1, extended_integer_bit));
        },
        ::testing::ExitedWithCode(static_cast<int>(100 + (flag_overflow | flag_inexact))), "");
}

TEST(FpuStatusDeathTest, AnInvalidComparisonTraps) {
    EXPECT_EXIT(
        {
            fpu_set_traps(flag_invalid, exit_with_flags);
            extended_greater(extended_default_nan(), one);
        },
        ::testing::ExitedWithCode(static_cast<int>(100 + flag_invalid)), "");
}

TEST(FpuStatusDeathTest, TheHandlerSeesTheFlagsFromBeforeAndFromRounding) {
    // A denormal divided by three: a denormal operand, then a tiny inexact
    // quotient; the trap gets all three in one report.
    EXPECT_EXIT(
        {
            fpu_set_traps(flag_underflow, exit_with_flags);
            extended_divide(make_extended(false, 0, 1000), three);
        },
        ::testing::ExitedWithCode(
            static_cast<int>(100 + (flag_denormal | flag_underflow | flag_inexact))),
        "");
}

} // namespace
