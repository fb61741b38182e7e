#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "estimator/reply_narrowing.h"
#include "fpu/decimal_reader.h"
#include "fpu/fpu_status.h"
#include "tests/support/decimal_reading.h"
#include "tests/support/decimal_text.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/table_case.h"

// Expected bits and flags worked out at authoring time from the exact
// values (Python's fractions): the extended rounding, then the narrowing
// rule for the magnitude the extended value has.

namespace {

using table::PrintTo;

struct single_case {
    std::string name;
    std::string text;
    std::uint32_t bits;
    unsigned flags;
};

class reply_narrowing_test : public fpu_table_test<single_case> {};

TEST_P(reply_narrowing_test, follows_the_narrowing_rules) {
    const single_case& c = GetParam();
    EXPECT_TRUE(bits_and_flags_match(reply_to_single(decimal_value(*read_decimal(c.text)).value()),
                                     c.bits, c.flags))
        << c.name;
}

std::string power_of_two(int exponent) {
    return exact_decimal(0, 1, exponent);
}

std::vector<single_case> replies() {
    return {
        {"900", "900", 0x44610000u, 0},           {"12", "12", 0x41400000u, 0},
        {"a quarter", "0.25", 0x3e800000u, 0},    {"600", "6e2", 0x44160000u, 0},
        {"minus five", "-5", 0xc0a00000u, 0},     {"1.25", "1.25", 0x3fa00000u, 0},
        {"a tenth", "0.1", 0x3dcccccdu, inexact},
    };
}

std::vector<single_case> magnitudes() {
    return {
        // From 2^128 on: an infinity, with no flag of its own.
        {"2^128", exact_decimal(1, 0, 64), 0x7f800000u, 0},
        {"-2^128", "-" + exact_decimal(1, 0, 64), 0xff800000u, 0},
        {"2^128 - 1 rounds to 2^128 first", exact_decimal(ones, ones, 0), 0x7f800000u, inexact},
        // Between 2^127 and 2^128: truncated, never an infinity.
        {"2^128 - 2^64", exact_decimal(0, ones, 64), 0x7f7fffffu, inexact},
        {"just above the largest single", "3.4028235677973366e38", 0x7f7fffffu, inexact},
        {"2^127 + 0.75 ulp truncates", exact_decimal(0, (std::uint64_t{1} << 25) + 3, 102),
         0x7f000000u, inexact},
        {"2^127", power_of_two(127), 0x7f000000u, 0},
        // Below 2^127: rounded to nearest.
        {"2^127 less half an ulp rounds up", exact_decimal(0, (std::uint64_t{1} << 25) - 1, 102),
         0x7f000000u, inexact},
        {"2^127 less an ulp", exact_decimal(0, (std::uint64_t{1} << 24) - 1, 103), 0x7effffffu, 0},
        // The denormal grid, down to 2^-149.
        {"2^-149", power_of_two(-149), 0x00000001u, 0},
        {"1.5 * 2^-149: tie to even", exact_decimal(0, 3, -150), 0x00000002u, tiny},
        {"2.5 * 2^-149: tie to even", exact_decimal(0, 5, -150), 0x00000002u, tiny},
        {"tie below the smallest normal single", exact_decimal(0, (1u << 24) - 1, -150),
         0x00800000u, tiny},
        // Below 2^-149: zero, even where rounding would give 2^-149.
        {"just below 2^-149", "-" + exact_decimal(0, (std::uint64_t{1} << 40) - 1, -189),
         0x80000000u, 0},
        {"0.75 * 2^-149", exact_decimal(0, 3, -151), 0x00000000u, 0},
        {"far below, negative", "-1e-50", 0x80000000u, inexact},
    };
}

// A written exponent beyond 4932 decides alone, with no flag; up to 4932
// the value itself does, and may overflow the extended range.
std::vector<single_case> written_exponents() {
    return {
        {"1e4933", "1e4933", 0x7f800000u, 0},
        {"0.001e4933", "0.001e4933", 0x7f800000u, 0},
        {"-1e4933", "-1e4933", 0xff800000u, 0},
        {"1e-4933", "1e-4933", 0x00000000u, 0},
        {"123e-4933", "123e-4933", 0x00000000u, 0},
        {"-123e-4933", "-123e-4933", 0x80000000u, 0},
        {"a saturated exponent", "1e" + std::string(1000, '9'), 0x7f800000u, 0},
        {"digits beyond 1e4933 by far", std::string(5000, '7') + "e-4933", 0x00000000u, 0},
        {"1e4932 stays in range", "1e4932", 0x7f800000u, inexact},
        {"2e4932 overflows", "2e4932", 0x7f800000u, overflowed},
        {"-2e4932 overflows", "-2e4932", 0xff800000u, overflowed},
        {"0.00001e4932", "0.00001e4932", 0x7f800000u, inexact},
        {"1e-4932", "1e-4932", 0x00000000u, tiny},
        {"-1e-4932", "-1e-4932", 0x80000000u, tiny},
        // Digits that are all zero give zero whatever the exponent.
        {"0e99999", "0e99999", 0x00000000u, 0},
        {"-0.000e5000", "-0.000e5000", 0x80000000u, 0},
        {"many zeros, e-999999", std::string(20'000, '0') + "e-999999", 0x00000000u, 0},
        {"-0e4000", "-0e4000", 0x80000000u, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(replies, reply_narrowing_test, ::testing::ValuesIn(replies()),
                         table::case_name);
INSTANTIATE_TEST_SUITE_P(magnitudes, reply_narrowing_test, ::testing::ValuesIn(magnitudes()),
                         table::case_name);
INSTANTIATE_TEST_SUITE_P(written_exponents, reply_narrowing_test,
                         ::testing::ValuesIn(written_exponents()), table::case_name);

} // namespace
