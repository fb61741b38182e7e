#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fpu/decimal_reader.h"
#include "fpu/fpu_status.h"
#include "tests/support/decimal_reading.h"
#include "tests/support/decimal_text.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/table_case.h"

// The expected bits and flags were worked out at authoring time from the
// exact rational values (Python's fractions), rounded by hand-written
// round-to-nearest-even with tininess after rounding. The long texts are
// built here from exact binary values, in decimal arithmetic of the tests'
// own.

namespace {

using table::PrintTo;

struct conversion_case {
    std::string name;
    std::string text;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    unsigned flags;
};

class decimal_to_extended_test : public fpu_table_test<conversion_case> {};

TEST_P(decimal_to_extended_test, gives_the_rounded_bits_and_flags) {
    const conversion_case& c = GetParam();
    const extended x = decimal_to_extended(*read_decimal(c.text));
    EXPECT_TRUE(bits_and_flags_match(x, extended{c.significand, c.sign_exponent}, c.flags))
        << c.name;
}

std::vector<conversion_case> simple_values() {
    return {
        {"one", "1", 0x3fff, 0x8000000000000000u, 0},
        {"a half", "0.5", 0x3ffe, 0x8000000000000000u, 0},
        {"ten", "10", 0x4002, 0xa000000000000000u, 0},
        {"900", "900", 0x4008, 0xe100000000000000u, 0},
        {"12", "12", 0x4002, 0xc000000000000000u, 0},
        {"a quarter", "0.25", 0x3ffd, 0x8000000000000000u, 0},
        {"a million", "1e6", 0x4012, 0xf424000000000000u, 0},
        {"600", "6e2", 0x4008, 0x9600000000000000u, 0},
        {"minus 2.5", "-2.5", 0xc000, 0xa000000000000000u, 0},
        {"zero", "0", 0x0000, 0, 0},
        {"minus zero", "-0.000e-7", 0x8000, 0, 0},
        {"zero, huge exponent", "0e999999999", 0x0000, 0, 0},
        {"a tenth", "0.1", 0x3ffb, 0xcccccccccccccccdu, inexact},
        {"padded with zeros", "000123.4500e-2", 0x3fff, 0x9e04189374bc6a7fu, inexact},
        {"10^27, exact", "1e27", 0x4058, 0xcecb8f27f4200f3au, 0},
        {"10^28, not exact", "1e28", 0x405c, 0x813f3978f8940984u, inexact},
        {"10^-27", "1e-27", 0x3fa5, 0x9e74d1b791e07e48u, inexact},
        {"thirty digits", "123456789012345678901234567890", 0x405f, 0xc77487fb61b9f077u, inexact},
        {"2^-15", "3.0517578125e-5", 0x3ff0, 0x8000000000000000u, 0},
        {"2^-27", "7.450580596923828125e-9", 0x3fe4, 0x8000000000000000u, 0},
        // 26 digits: too many for 64-bit arithmetic, yet exact.
        {"2^-36", "1.4551915228366851806640625e-11", 0x3fdb, 0x8000000000000000u, 0},
        {"1e5 after 100,000 exponent zeros", "1e" + std::string(100'000, '0') + "5", 0x400f,
         0xc350000000000000u, 0},
    };
}

// Ties at the last of the 64 bits: 2^64 + 1 lies halfway between 2^64 and
// 2^64 + 2, and 2^64 + 3 halfway between 2^64 + 2 and 2^64 + 4.
std::vector<conversion_case> ties() {
    const std::string beyond_kept(decimal_kept_digits + 100, '0');
    return {
        {"tie to even, down", "18446744073709551617", 0x403f, 0x8000000000000000u, inexact},
        {"tie to even, up", "18446744073709551619", 0x403f, 0x8000000000000002u, inexact},
        {"tie plus a little", "18446744073709551617.0000000000000000000000000001", 0x403f,
         0x8000000000000001u, inexact},
        {"tie minus a little", "18446744073709551618.99999999999999999999", 0x403f,
         0x8000000000000001u, inexact},
        {"below 2^64: tie to even", "9223372036854775808.5", 0x403e, 0x8000000000000000u, inexact},
        {"below 2^64: tie to even, up", "-9223372036854775809.5", 0xc03e, 0x8000000000000002u,
         inexact},
        // Zeros past the kept digits are no sticky digit.
        {"tie, then zeros past the kept digits", "18446744073709551619." + beyond_kept, 0x403f,
         0x8000000000000002u, inexact},
        {"tie as integer zeros and an exponent",
         "18446744073709551617" + beyond_kept + "e-" + std::to_string(beyond_kept.size()), 0x403f,
         0x8000000000000000u, inexact},
        // A non-zero digit past the kept ones moves the tie up.
        {"tie, then a dropped non-zero digit", "18446744073709551617." + beyond_kept + "1", 0x403f,
         0x8000000000000001u, inexact},
        // Just below the tie 2^64 + 3, with nines filling every kept digit
        // and more beyond: the dropped digits must not carry into the kept
        // ones (that would make it the tie, rounding to 2^64 + 4).
        {"nines past the kept digits do not carry",
         "18446744073709551618." + std::string(decimal_kept_digits + 500, '9'), 0x403f,
         0x8000000000000001u, inexact},
    };
}

std::vector<conversion_case> range_edges() {
    const std::string max_finite = exact_decimal(0, ones, 16320);
    const std::string overflow_tie = exact_decimal(1, ones, 16319); // (2^65 - 1) * 2^16319
    const std::string smallest_normal = exact_decimal(0, 1, -16382);
    const std::string smallest_denormal = exact_decimal(0, 1, -16445);
    const std::string half_denormal = exact_decimal(0, 1, -16446);
    return {
        {"largest finite, exactly", max_finite, 0x7ffe, ones, 0},
        {"largest finite, as usually written", "1.18973149535723176502e4932", 0x7ffe, ones,
         inexact},
        {"halfway to overflow", overflow_tie, 0x7fff, extended_integer_bit, overflowed},
        {"just below halfway to overflow", nudged_down(overflow_tie, 3), 0x7ffe, ones, inexact},
        {"just above halfway to overflow", nudged_up(overflow_tie, 3), 0x7fff, extended_integer_bit,
         overflowed},
        {"negative, halfway to overflow", "-" + overflow_tie, 0xffff, extended_integer_bit,
         overflowed},
        {"10^4932 is in range", "1e4932", 0x7ffe, 0xd72cb2a95c7ef6cdu, inexact},
        {"2 * 10^4932 is not", "2e4932", 0x7fff, extended_integer_bit, overflowed},
        {"nor its negative", "-2e4932", 0xffff, extended_integer_bit, overflowed},
        {"far beyond", "1e999999999999999999999999", 0x7fff, extended_integer_bit, overflowed},
        {"smallest normal", smallest_normal, 0x0001, extended_integer_bit, 0},
        {"smallest denormal, exact", smallest_denormal, 0x0000, 1, 0},
        {"a denormal, exact", exact_decimal(0, 12345, -16445), 0x0000, 12345, 0},
        {"half the smallest denormal: tie to zero", half_denormal, 0x0000, 0, tiny},
        {"just above half the smallest denormal", nudged_up(half_denormal, 30), 0x0000, 1, tiny},
        {"just below half the smallest denormal", nudged_down(half_denormal, 30), 0x0000, 0, tiny},
        {"three half denormals: tie to even", exact_decimal(0, 3, -16446), 0x0000, 2, tiny},
        // Rounds up to the smallest normal, yet is tiny: rounded to 64 bits
        // with no bound on the exponent it would stay below it.
        {"tie just below the smallest normal", exact_decimal(0, ones, -16446), 0x0001,
         extended_integer_bit, tiny},
        {"far below", "1e-5000", 0x0000, 0, tiny},
        {"far below, negative", "-1e-5000", 0x8000, 0, tiny},
        {"just below the range", "1e-4952", 0x0000, 0, tiny},
        {"far below, huge exponent", "7e-999999999999999999999999", 0x0000, 0, tiny},
    };
}

std::vector<conversion_case> pitfalls() {
    // (2^65 - 1) * 2^-16446 and (2^65 - 3) * 2^-16446: ties between
    // neighbours just above the smallest normal, 11,515 digits long.
    const std::string longest = exact_decimal(1, ones, -16446);
    const std::string longest_even = exact_decimal(1, ones - 2, -16446);
    return {
        {"1 and 20,000 zeros, e-20000", "1" + std::string(20'000, '0') + "e-20000", 0x3fff,
         extended_integer_bit, 0},
        {"1 and 2,000 zeros, e-2000", "1" + std::string(2'000, '0') + "e-2000", 0x3fff,
         extended_integer_bit, 0},
        {"many zeros after the point", "0." + std::string(30'000, '0') + "1e+30001", 0x3fff,
         extended_integer_bit, 0},
        {"many zeros after the point, a half", "0." + std::string(5'000, '0') + "5e5000", 0x3ffe,
         extended_integer_bit, 0},
        {"longest tie, rounds to even (up)", longest, 0x0002, extended_integer_bit, inexact},
        {"longest tie, rounds to even (down)", longest_even, 0x0001, ones - 1, inexact},
        {"longest tie and a digit beyond the kept ones", nudged_up(longest_even, 50), 0x0001, ones,
         inexact},
        {"longest tie less a little", nudged_down(longest_even, 50), 0x0001, ones - 1, inexact},
    };
}

INSTANTIATE_TEST_SUITE_P(simple_values, decimal_to_extended_test,
                         ::testing::ValuesIn(simple_values()), table::case_name);
INSTANTIATE_TEST_SUITE_P(ties, decimal_to_extended_test, ::testing::ValuesIn(ties()),
                         table::case_name);
INSTANTIATE_TEST_SUITE_P(range_edges, decimal_to_extended_test, ::testing::ValuesIn(range_edges()),
                         table::case_name);
INSTANTIATE_TEST_SUITE_P(pitfalls, decimal_to_extended_test, ::testing::ValuesIn(pitfalls()),
                         table::case_name);

// The kept-digit bound is the length of the longest tie; one digit fewer
// would lose it.
TEST(decimal_to_extended_bound, the_longest_tie_fills_the_kept_digits) {
    const decimal_parts parts = split_exponent(exact_decimal(1, ones, -16446));
    EXPECT_EQ(parts.digits.size(), decimal_kept_digits);
    const auto number = read_decimal(nudged_up(exact_decimal(1, ones - 2, -16446), 1));
    EXPECT_EQ(number->digit_count, decimal_kept_digits);
    EXPECT_TRUE(number->dropped_nonzero);
}

} // namespace
