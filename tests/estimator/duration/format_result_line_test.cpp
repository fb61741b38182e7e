#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "estimator/duration.h"
#include "tests/support/dialogue.h"
#include "tests/support/host_single.h"

// The sentence around the value: its digits have tests of their own.

namespace {

TEST(format_result_line, names_each_unit_in_the_plural) {
    EXPECT_EQ(result_line_text(format_result_line({unit_hours, single_of(0.9835f)})),
              dialogue::result("0.983500", "hours"));
    EXPECT_EQ(result_line_text(format_result_line({unit_minutes, single_of(1.0f)})),
              dialogue::result("1.000000", "minutes"));
    EXPECT_EQ(result_line_text(format_result_line({unit_seconds, single_of(33.333332f)})),
              dialogue::result("33.333332", "seconds"));
}

TEST(format_result_line, infinity_is_the_whole_value) {
    EXPECT_EQ(result_line_text(format_result_line({unit_hours, single{single_infinity}})),
              dialogue::result("+INF", "hours"));
}

// The longest value there is, in the longest sentence, still fits.
TEST(format_result_line, holds_the_longest_line) {
    EXPECT_EQ(result_line_text(format_result_line(
                  {unit_minutes, single_of(-std::numeric_limits<float>::max())})),
              dialogue::result("-340282346638528860000000000000000000000.000000", "minutes"));
}

} // namespace
