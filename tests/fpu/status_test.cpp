/*
 * Tests how exception flags accumulate and when they trap. The first tests read the flags within
 * the process; the death tests let a trap end a child process, whose exit status tells which flags
 * the handler received.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "tests/support/fpu_fixture.h"

namespace {

const extended one = make_extended(false, extended_bias, extended_integer_bit);
// The significand is 1.5 and the exponent doubles it.
const extended three = make_extended(false, extended_bias + 1, 0xc000000000000000u);

// The exit status carries the flags the trapping operation raised.
[[noreturn]] void exit_with_flags(unsigned raised) {
    // An exit status keeps eight bits, so 100 plus the flags must stay below 256.
    _exit(static_cast<int>(100 + raised));
}

class fpu_status_test : public fpu_test {};

TEST_F(fpu_status_test, flags_are_sticky_until_cleared) {
    extended_divide(one, three);
    extended_divide(one, extended_zero(false));
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact | flag_zero_divide});
    // An exact quotient raises nothing, and must not erase the earlier flags either.
    extended_divide(one, one);
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact | flag_zero_divide});
    fpu_clear_flags();
    EXPECT_EQ(fpu_flags(), 0u);
}

TEST_F(fpu_status_test, masked_flags_do_not_trap) {
    fpu_set_traps(flag_zero_divide, exit_with_flags);
    const extended third = extended_divide(one, three);
    // Disarmed before the checks, so that no later operation in this process can reach the exiting
    // handler.
    fpu_set_traps(0, nullptr);
    EXPECT_EQ(third.significand, 0xaaaaaaaaaaaaaaabu);
    EXPECT_EQ(fpu_flags(), unsigned{flag_inexact});
}

// The largest finite value divided by 0.5 overflows. Only overflow is unmasked, yet the handler
// also receives inexact.
TEST(fpu_status_death_test, an_unmasked_flag_calls_the_handler_with_every_flag_raised) {
    EXPECT_EXIT(
        {
            fpu_set_traps(flag_overflow, exit_with_flags);
            const extended huge = make_extended(false, 0x7ffe, ones);
            extended_divide(huge, make_extended(false, extended_bias - 1, extended_integer_bit));
        },
        ::testing::ExitedWithCode(static_cast<int>(100 + (flag_overflow | flag_inexact))), "");
}

// Ordering against a NaN is invalid even when the NaN is quiet.
TEST(fpu_status_death_test, an_invalid_comparison_traps) {
    EXPECT_EXIT(
        {
            fpu_set_traps(flag_invalid, exit_with_flags);
            extended_greater(invalid_operation_result(), one);
        },
        ::testing::ExitedWithCode(static_cast<int>(100 + flag_invalid)), "");
}

TEST(fpu_status_death_test, the_handler_sees_the_flags_from_before_and_from_rounding) {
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
