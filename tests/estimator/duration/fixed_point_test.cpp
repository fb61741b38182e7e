#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "estimator/duration/fixed_point.h"
#include "tests/support/fixed_point_oracle.h"
#include "tests/support/host_single.h"
#include "tests/support/table_case.h"
#include "text/text_builder.h"

// The expected digits were worked out from the exact binary value of each
// single with exact rational arithmetic at authoring time.

namespace {

struct value_case {
    const char* name;
    single value;
    const char* written;
};

using table::PrintTo;

// The text, in a buffer of exactly the longest length: a longer one would
// be cut short, and differ from what is expected.
std::string fixed_point_text(single value) {
    char buffer[fixed_point_max_length];
    text_builder text = text_builder_on(buffer);
    write_fixed_point(value, text);
    return std::string(text_written(text));
}

class fixed_point_test : public testing::TestWithParam<value_case> {};

TEST_P(fixed_point_test, writes_six_correctly_rounded_decimals) {
    const value_case& c = GetParam();
    EXPECT_EQ(fixed_point_text(c.value), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    values, fixed_point_test,
    testing::Values(
        value_case{"zero", single_of(0.0f), "0.000000"},
        value_case{"negative_zero", single_of(-0.0f), "-0.000000"},
        value_case{"plain", single_of(1.25f), "1.250000"},
        value_case{"negative", single_of(-10.0f), "-10.000000"},
        // 59.99f is 59.990001678466796875.
        value_case{"single_precision_shows", single_of(59.99f), "59.990002"},
        // 1/128 = 0.0078125: a tie at the sixth decimal goes to the even 2.
        value_case{"tie_to_even_down", single_of(0.0078125f), "0.007812"},
        // 3/128 = 0.0234375: the tie goes up to the even 8.
        value_case{"tie_to_even_up", single_of(0.0234375f), "0.023438"},
        // 123456 + 37/128, exact in a single.
        value_case{"tie_with_an_integer_part", single_of(123456.2890625f), "123456.289062"},
        value_case{"tie_with_an_integer_part_up", single_of(65536.0234375f), "65536.023438"},
        // 1e-7f is 1.00000001168...e-7.
        value_case{"rounds_to_zero", single_of(1e-7f), "0.000000"},
        value_case{"negative_rounds_to_zero", single_of(-1e-7f), "-0.000000"},
        // 5e-7f is 4.99999998737...e-7, just under the tie.
        value_case{"just_under_half_a_millionth", single_of(5e-7f), "0.000000"},
        value_case{"denormal", single{0x000116c2}, "0.000000"},
        value_case{"eight_fraction_bits", single_of(0.00390625f), "0.003906"},
        value_case{"twenty_integer_bits_and_four_fraction_bits", single_of(999999.9375f),
                   "999999.937500"},
        // 1e12f is 999999995904, still below 10^12.
        value_case{"largest_below_ten_to_the_twelve", single_of(1e12f), "999999995904.000000"},
        value_case{"smallest_from_ten_to_the_twelve", single{0x5368d4a6}, "1000000061440.000000"},
        value_case{"negative_large", single_of(-1e17f), "-99999998430674944.000000"},
        // 1e18f is 999999984306749440: exactly 18 digits.
        value_case{"eighteen_digits", single_of(1e18f), "999999984306749440.000000"},
        // 2^60 = 1152921504606846976: the 19th digit 6 rounds the 18th up.
        value_case{"two_to_the_sixty", single_of(1152921504606846976.0f),
                   "1152921504606846980.000000"},
        // 1e19f is 9999999980506447872.
        value_case{"nineteen_digits", single_of(1e19f), "9999999980506447870.000000"},
        // 340282346638528859811704183484516925440, first 18 digits rounded up.
        value_case{"largest_single", single_of(std::numeric_limits<float>::max()),
                   "340282346638528860000000000000000000000.000000"},
        value_case{"negative_largest_single", single_of(-std::numeric_limits<float>::max()),
                   "-340282346638528860000000000000000000000.000000"},
        value_case{"infinity", single_of(std::numeric_limits<float>::infinity()), "+INF"},
        value_case{"negative_infinity", single_of(-std::numeric_limits<float>::infinity()), "-INF"},
        // Cannot come out of an estimate; written the way it would be typed.
        value_case{"not_a_number", single{0x7fc00000}, "+NAN"},
        value_case{"negative_not_a_number", single{0xffc00000}, "-NAN"}),
    table::case_name);

TEST(fixed_point, agrees_with_the_standard_conversion_over_every_range) {
    std::mt19937 random(20261222u);
    for (int i = 0; i < 2'000'000; ++i) {
        // Every exponent equally often, so tiny, exact, large and huge values all come up.
        auto bits = static_cast<std::uint32_t>(random());
        if (i % 2 == 0) {
            bits = (bits & 0x807fffffu) | ((static_cast<std::uint32_t>(i / 2) % 255u) << 23);
        }
        const single value{bits};
        ASSERT_EQ(fixed_point_text(value), fixed_point_oracle::text(value)) << std::hex << bits;
    }
}

} // namespace
