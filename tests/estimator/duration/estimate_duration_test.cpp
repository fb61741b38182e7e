#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "estimator/duration.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "tests/support/dialogue.h"
#include "tests/support/fault_report.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/host_single.h"
#include "tests/support/table_case.h"

// Every expected value below was worked out at authoring time with exact
// rational arithmetic (rounding to a 64-bit significand after each
// division, then once to single precision), not taken from this code.

namespace {

constexpr single infinity{single_infinity};
constexpr single negative_infinity = signed_single(true, single_infinity);
constexpr single largest = single_of(std::numeric_limits<float>::max());

struct estimate_case {
    const char* name;
    single size;
    single cps;
    time_unit unit;
    std::uint32_t value_bits;
    // The value as the result line writes it, where the case is about that too.
    const char* written = nullptr;
};

using table::PrintTo;

class estimate_duration_test : public fpu_table_test<estimate_case> {};

TEST_P(estimate_duration_test, chooses_the_unit_and_rounds_the_value_once) {
    const estimate_case& c = GetParam();
    const duration_estimate result = estimate_duration(c.size, c.cps);
    EXPECT_EQ(result.unit, c.unit);
    EXPECT_EQ(result.value.bits, c.value_bits)
        << "got " << host_float(result.value) << ", expected " << host_float({c.value_bits});
    EXPECT_EQ(fpu_flags() & stopping_flags, 0u);
    if (c.written != nullptr) {
        EXPECT_EQ(result_line_text(format_result_line(result)),
                  dialogue::result(c.written, c.unit));
    }
}

const estimate_case worked_examples[] = {
    {.name = "exactly_59_minutes",
     .size = single_of(885.0f),
     .cps = single_of(0.25f),
     .unit = unit_minutes,
     .value_bits = 0x426c0000,
     .written = "59.000000"},
    // 885.15f is 885.150024..., so 59.0100 minutes, more than 59.
    {.name = "just_over_59_minutes",
     .size = single_of(885.15f),
     .cps = single_of(0.25f),
     .unit = unit_hours,
     .value_bits = 0x3f7bc6a8,
     .written = "0.983500"},
    {.name = "exactly_one_minute",
     .size = single_of(60.0f),
     .cps = single_of(1.0f),
     .unit = unit_minutes,
     .value_bits = 0x3f800000,
     .written = "1.000000"},
    // 59.99f is 59.990001678466796875.
    {.name = "just_under_a_minute",
     .size = single_of(59.99f),
     .cps = single_of(1.0f),
     .unit = unit_seconds,
     .value_bits = 0x426ff5c3,
     .written = "59.990002"},
    {.name = "a_third",
     .size = single_of(100.0f),
     .cps = single_of(3.0f),
     .unit = unit_seconds,
     .value_bits = 0x42055555,
     .written = "33.333332"},
    {.name = "nothing_to_send",
     .size = single_of(0.0f),
     .cps = single_of(100.0f),
     .unit = unit_seconds,
     .value_bits = 0x00000000,
     .written = "0.000000"},
    {.name = "negative_size",
     .size = single_of(-100.0f),
     .cps = single_of(10.0f),
     .unit = unit_seconds,
     .value_bits = 0xc1200000,
     .written = "-10.000000"},
    {.name = "ten_minutes",
     .size = single_of(625.0f),
     .cps = single_of(1.0f),
     .unit = unit_minutes,
     .value_bits = 0x4126aaab,
     .written = "10.416667"},
    {.name = "a_million_bytes",
     .size = single_of(1e6f),
     .cps = single_of(1.0f),
     .unit = unit_hours,
     .value_bits = 0x438ae38e,
     .written = "277.777771"},
    {.name = "nine_hundred_at_twelve",
     .size = single_of(900.0f),
     .cps = single_of(12.0f),
     .unit = unit_minutes,
     .value_bits = 0x3fa00000,
     .written = "1.250000"},
    // Exactly 0.0078125 s, a tie at the sixth decimal.
    {.name = "one_byte_at_128",
     .size = single_of(1.0f),
     .cps = single_of(128.0f),
     .unit = unit_seconds,
     .value_bits = 0x3c000000,
     .written = "0.007812"},
    {.name = "infinite_size",
     .size = infinity,
     .cps = single_of(1.0f),
     .unit = unit_hours,
     .value_bits = 0x7f800000,
     .written = "+INF"},
    {.name = "infinite_size_negative_rate",
     .size = infinity,
     .cps = single_of(-1.0f),
     .unit = unit_seconds,
     .value_bits = 0xff800000,
     .written = "-INF"},
};

INSTANTIATE_TEST_SUITE_P(worked_examples, estimate_duration_test,
                         testing::ValuesIn(worked_examples), table::case_name);

const estimate_case boundary_cases[] = {
    // 3540 + 2^-12 s: the minutes round to the single just above 59.
    {.name = "one_step_above_59_minutes",
     .size = single_of(3540.000244140625f),
     .cps = single_of(1.0f),
     .unit = unit_hours,
     .value_bits = 0x3f7bbbbd},
    // 60 - 2^-18 s: the minutes round to the single just below 1.
    {.name = "one_step_below_a_minute",
     .size = single_of(59.999996185302734375f),
     .cps = single_of(1.0f),
     .unit = unit_seconds,
     .value_bits = 0x426fffff},
    // Exactly 59.0000007 minutes, which rounds to 59 itself: the rounded
    // value decides, so it stays in minutes.
    {.name = "over_59_minutes_rounding_to_59",
     .size = single_of(3.0f),
     .cps = single{0x3a5e27eb},
     .unit = unit_minutes,
     .value_bits = 0x426c0000},
    // 0.05f is a little above 1/20, so the exact minutes are 0.99999998...,
    // which round to exactly 1.
    {.name = "under_a_minute_rounding_to_one",
     .size = single_of(3.0f),
     .cps = single_of(0.05f),
     .unit = unit_minutes,
     .value_bits = 0x3f800000},
};

INSTANTIATE_TEST_SUITE_P(boundaries, estimate_duration_test, testing::ValuesIn(boundary_cases),
                         table::case_name);

INSTANTIATE_TEST_SUITE_P(hours_precision, estimate_duration_test,
                         testing::Values(
                             // Dividing the rounded minutes (8196.833...) by 60 would give
                             // 0x43089d27, one step lower. A single quotient over 3600 never lies
                             // close enough to a rounding midpoint for the order of the two
                             // extended divisions to show, so that shortcut cannot be told apart.
                             estimate_case{.name = "hours_from_the_unrounded_minutes",
                                           .size = single_of(491810.0f),
                                           .cps = single_of(1.0f),
                                           .unit = unit_hours,
                                           .value_bits = 0x43089d28},
                             // Carried out in double precision the same steps give 0x3f90cb28:
                             // the exact hours lie within 2^-55 of a midpoint between singles.
                             estimate_case{.name = "hours_need_the_64_bit_significand",
                                           .size = single_of(47675777024.0f),
                                           .cps = single_of(11707279.0f),
                                           .unit = unit_hours,
                                           .value_bits = 0x3f90cb27},
                             // The quotient itself is beyond the single range; the minutes are not.
                             estimate_case{.name = "quotient_beyond_the_single_range",
                                           .size = largest,
                                           .cps = single_of(0.5f),
                                           .unit = unit_hours,
                                           .value_bits = 0x7a11a2b3}),
                         table::case_name);

INSTANTIATE_TEST_SUITE_P(signs_zeros_and_infinities, estimate_duration_test,
                         testing::Values(estimate_case{.name = "negative_rate",
                                                       .size = single_of(1e6f),
                                                       .cps = single_of(-1.0f),
                                                       .unit = unit_seconds,
                                                       .value_bits = 0xc9742400}, // -1e6
                                         estimate_case{.name = "both_negative",
                                                       .size = single_of(-1e6f),
                                                       .cps = single_of(-1.0f),
                                                       .unit = unit_hours,
                                                       .value_bits = 0x438ae38e},
                                         estimate_case{.name = "negative_zero_size",
                                                       .size = single_of(-0.0f),
                                                       .cps = single_of(5.0f),
                                                       .unit = unit_seconds,
                                                       .value_bits = 0x80000000},
                                         estimate_case{.name = "zero_size_negative_rate",
                                                       .size = single_of(0.0f),
                                                       .cps = single_of(-5.0f),
                                                       .unit = unit_seconds,
                                                       .value_bits = 0x80000000},
                                         estimate_case{.name = "infinite_rate",
                                                       .size = single_of(5.0f),
                                                       .cps = infinity,
                                                       .unit = unit_seconds,
                                                       .value_bits = 0x00000000},
                                         estimate_case{.name = "infinite_rate_negative_size",
                                                       .size = single_of(-5.0f),
                                                       .cps = infinity,
                                                       .unit = unit_seconds,
                                                       .value_bits = 0x80000000},
                                         estimate_case{.name = "negative_infinite_size",
                                                       .size = negative_infinity,
                                                       .cps = single_of(3.0f),
                                                       .unit = unit_seconds,
                                                       .value_bits = 0xff800000}),
                         table::case_name);

// The fault tests run the estimate under the program's own fault rules, in a
// child process. Standard output is joined to standard error there, so
// anything written to it would spoil the exact match.
void enter_fault_rules() {
    join_output_to_error();
    install_fp_fault_rules();
}

void estimate_under_fault_rules(single size, single cps) {
    enter_fault_rules();
    static_cast<void>(estimate_duration(size, cps));
}

struct fault_case {
    const char* name;
    single size;
    single cps;
    const char* fault;
};

class estimate_fault_test : public testing::TestWithParam<fault_case> {};

TEST_P(estimate_fault_test, ends_the_run_with_the_report) {
    const fault_case& c = GetParam();
    EXPECT_EXIT(estimate_under_fault_rules(c.size, c.cps), testing::ExitedWithCode(3),
                fault_report_pattern(c.fault));
}

INSTANTIATE_TEST_SUITE_P(
    faults, estimate_fault_test,
    testing::Values(fault_case{.name = "zero_rate",
                               .size = single_of(100.0f),
                               .cps = single_of(0.0f),
                               .fault = "Divide by 0"},
                    fault_case{.name = "negative_size_zero_rate",
                               .size = single_of(-100.0f),
                               .cps = single_of(-0.0f),
                               .fault = "Divide by 0"},
                    fault_case{.name = "zero_by_zero",
                               .size = single_of(0.0f),
                               .cps = single_of(0.0f),
                               .fault = "Domain"},
                    fault_case{.name = "infinity_by_infinity",
                               .size = infinity,
                               .cps = negative_infinity,
                               .fault = "Domain"},
                    fault_case{.name = "minutes_beyond_the_single_range",
                               .size = single_of(1e30f),
                               .cps = single_of(1e-20f),
                               .fault = "Overflow"},
                    // -1e37 minutes are below one, and it is the seconds that overflow.
                    fault_case{.name = "negative_seconds_beyond_the_single_range",
                               .size = single_of(-3e38f),
                               .cps = single_of(0.5f),
                               .fault = "Overflow"},
                    fault_case{.name = "size_not_a_number",
                               .size = single{single_default_quiet_nan},
                               .cps = single_of(12.0f),
                               .fault = "Domain"},
                    fault_case{.name = "rate_not_a_number",
                               .size = single_of(900.0f),
                               .cps = single{single_default_quiet_nan},
                               .fault = "Domain"},
                    fault_case{.name = "signaling_size",
                               .size = single{0x7fa00000},
                               .cps = single_of(12.0f),
                               .fault = "Domain"}),
    table::case_name);

// The minutes underflow into the denormal range, and the denormal is then
// used in the comparisons: both pass without a report. 1e-30f / 1e10f is
// 9.99994610...e-41 as a single, 0x000116c2.
TEST(estimate_denormals, pass_without_a_report) {
    EXPECT_EXIT(
        {
            enter_fault_rules();
            const duration_estimate result = estimate_duration(single_of(1e-30f), single_of(1e10f));
            const bool as_expected = result.unit == unit_seconds &&
                                     result.value.bits == 0x000116c2u &&
                                     result_line_text(format_result_line(result)) ==
                                         dialogue::result("0.000000", "seconds");
            std::exit(as_expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
}

} // namespace
