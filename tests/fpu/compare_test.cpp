/*
 * Checks the two ordering predicates on extended values together with the status flags they raise.
 * One table of operand pairs drives both: for a row the flags are cleared, greater and less are
 * asked in turn, and the flags are read at the end. Equal and unordered operands both answer false
 * twice, and only the invalid flag tells them apart.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "tests/support/fpu_fixture.h"

namespace {

struct compare_case {
    const char* what;
    extended a;
    extended b;
    bool greater;
    bool less;
    unsigned flags;
};

class extended_compare_test : public fpu_test {};

TEST_F(extended_compare_test, orders_values_and_signals_on_every_nan) {
    const extended one = make_extended(false, extended_bias, top);
    const extended two = make_extended(false, extended_bias + 1, top);
    const extended minus_one = make_extended(true, extended_bias, top);
    const extended minus_two = make_extended(true, extended_bias + 1, top);
    // The significand carries its leading bit, top, explicitly, so setting bit 0 as well gives the
    // next value above one.
    const extended one_and_a_bit = make_extended(false, extended_bias, top | 1);
    const extended denormal = make_extended(false, 0, 1);
    const extended nan = make_extended(false, 0x7fff, 0xc000000000000000u);
    const compare_case cases[] = {
        {"one and two", one, two, false, true, 0},
        {"two and one", two, one, true, false, 0},
        {"last significand bit", one_and_a_bit, one, true, false, 0},
        {"equal", one, one, false, false, 0},
        {"negatives order by reversed magnitude", minus_one, minus_two, true, false, 0},
        {"sign first", minus_two, one, false, true, 0},
        {"zeros of both signs are equal", extended_zero(true), extended_zero(false), false, false,
         0},
        {"a denormal against zero", denormal, extended_zero(true), true, false, flag_denormal},
        {"infinities", extended_infinity(true), minus_two, false, true, 0},
        {"infinity against itself", extended_infinity(false), extended_infinity(false), false,
         false, 0},
        {"a quiet NaN is invalid", nan, one, false, false, flag_invalid},
        {"on either side", one, nan, false, false, flag_invalid},
    };
    for (const compare_case& c : cases) {
        fpu_clear_flags();
        EXPECT_EQ(extended_greater(c.a, c.b), c.greater) << c.what;
        EXPECT_EQ(extended_less(c.a, c.b), c.less) << c.what;
        // Read after both calls, so a row states what the pair raises together; the clearing above
        // keeps one row's flags out of the next.
        EXPECT_EQ(fpu_flags(), c.flags) << c.what;
    }
}

} // namespace
