/*
 * Checks extended_divide against a fixed table of operands, each with the result bits and status
 * flags it must give. The rows cover exact and rounded quotients, both ends of the exponent range,
 * zeros, infinities and NaNs. Each row becomes one run of a single parameterized test body, so a
 * new case needs only a new row. Normal operands are built from an unbiased exponent, while
 * denormals and NaNs are spelled out with their raw exponent field.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/table_case.h"

namespace {

using table::PrintTo;

// The significand carries its integer bit explicitly, so the result is significand / 2^63 *
// 2^exponent. For example, exponent 3 with 0xc000000000000000 is 1.5 * 8 = 12, stored with
// exponent field 0x4002.
constexpr extended value(bool negative, int exponent, std::uint64_t significand) {
    // Normal numbers need an exponent from -16382 to 16383. One lower gives field 0, which belongs
    // to zeros and denormals, and one higher gives 0x7fff, which belongs to infinities and NaNs.
    return make_extended(negative, static_cast<std::uint16_t>(exponent + extended_bias),
                         significand);
}

struct divide_case {
    const char* name;
    // The dividend; b is the divisor.
    extended a;
    extended b;
    extended expected;
    // Zero means that the division must raise nothing, as for an exact quotient, even a denormal
    // one.
    unsigned flags;
};

class extended_divide_test : public fpu_table_test<divide_case> {};

// The quotient is returned but the flags are left in the unit's status, so the check follows the
// division directly, with no other operation between them.
TEST_P(extended_divide_test, rounds_the_exact_quotient_once) {
    const divide_case& c = GetParam();
    const extended q = extended_divide(c.a, c.b);
    EXPECT_TRUE(bits_and_flags_match(q, c.expected, c.flags)) << c.name;
}

const extended one = value(false, 0, top);
const extended three = value(false, 1, 0xc000000000000000u);
const extended sixty = value(false, 5, 0xf000000000000000u);
// The low bits 0x123 make this NaN recognizable when it passes through, and make its significand
// the larger one in the two-NaN row.
const extended quiet_nan = make_extended(false, 0x7fff, 0xc000000000000123u);

// Denormal rows count in units of 2^-16445: 2^-16382 / 3 is 2^63 / 3 units, which ends in two
// thirds and so rounds up to 0x2aaaaaaaaaaaaaab. The denormal dividend is one such unit, and
// dividing it by 2^-16382 gives 2^-63, a normal number, so only the operand raises a flag.
INSTANTIATE_TEST_SUITE_P(
    cases, extended_divide_test,
    ::testing::Values(
        // 900 / 12 = 75 = 1.171875 * 2^6
        divide_case{"exact", value(false, 9, 0xe100000000000000u),
                    value(false, 3, 0xc000000000000000u), value(false, 6, 0x9600000000000000u), 0},
        // 1/3 = 0.0101...: the 65th bit is 1 and more follow, so it rounds up.
        divide_case{"a third", one, three, value(false, -2, 0xaaaaaaaaaaaaaaabu), inexact},
        // 1/7 = 0.001001...: the 65th bit is 0, so it rounds down.
        divide_case{"a seventh", one, value(false, 2, 0xe000000000000000u),
                    value(false, -3, 0x9249249249249249u), inexact},
        // 75 / 60 = 1.25
        divide_case{"by sixty", value(false, 6, 0x9600000000000000u), sixty,
                    value(false, 0, 0xa000000000000000u), 0},
        divide_case{"signs", value(true, 0, top), value(false, 1, top), value(true, -1, top), 0},
        divide_case{"largest by smallest normal overflows", value(false, 16383, ones),
                    value(false, -16382, top), extended_infinity(false), flag_overflow | inexact},
        divide_case{"smallest normal by two is an exact denormal", value(true, -16382, top),
                    value(false, 1, top), make_extended(true, 0, top >> 1), 0},
        // 2^-16382 / 3 lies below the denormal grid's resolution in part.
        divide_case{"denormal quotient, rounded", value(false, -16382, top), three,
                    make_extended(false, 0, 0x2aaaaaaaaaaaaaabu), flag_underflow | inexact},
        divide_case{"far below the range", value(false, -16382, top), value(false, 16000, top),
                    extended_zero(false), flag_underflow | inexact},
        divide_case{"denormal dividend", make_extended(false, 0, 1), value(false, -16382, top),
                    value(false, -63, top), flag_denormal},
        divide_case{"finite by zero", value(true, 0, top), extended_zero(false),
                    extended_infinity(true), flag_zero_divide},
        divide_case{"denormal by zero reports only the zero divide", make_extended(false, 0, 5),
                    extended_zero(true), extended_infinity(true), flag_zero_divide},
        divide_case{"zero by zero", extended_zero(false), extended_zero(true),
                    invalid_operation_result(), flag_invalid},
        divide_case{"infinity by infinity", extended_infinity(true), extended_infinity(false),
                    invalid_operation_result(), flag_invalid},
        divide_case{"infinity by zero is exact", extended_infinity(false), extended_zero(true),
                    extended_infinity(true), 0},
        divide_case{"infinity by finite", extended_infinity(false), three, extended_infinity(false),
                    0},
        divide_case{"finite by infinity", three, extended_infinity(true), extended_zero(true), 0},
        divide_case{"zero by finite", extended_zero(true), three, extended_zero(true), 0},
        divide_case{"a quiet NaN passes through", quiet_nan, three, quiet_nan, 0},
        divide_case{"as divisor too", extended_zero(false), quiet_nan, quiet_nan, 0},
        divide_case{"of two NaNs the larger significand wins", quiet_nan,
                    make_extended(true, 0x7fff, 0xc000000000000001u), quiet_nan, 0},
        // A signaling NaN comes out quiet, and that is an invalid operation.
        divide_case{"a signaling NaN is quieted", make_extended(true, 0x7fff, 0x8000000000000123u),
                    three, make_extended(true, 0x7fff, 0xc000000000000123u), flag_invalid}),
    table::case_name);

} // namespace
