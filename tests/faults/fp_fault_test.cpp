/*
 * Checks how raised status flags turn into one fault and how that fault is worded. The names are
 * compared one by one; the choice among several flags runs as a table through one parameterized
 * test, so a new combination needs only a new row. No fault is reported here and the process goes
 * on running.
 */
#include <string>

#include <gtest/gtest.h>

#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "tests/support/table_case.h"

namespace {

TEST(fp_fault_name, gives_each_fault_its_report_text) {
    EXPECT_STREQ(fp_fault_name(fault_invalid), "Domain");
    EXPECT_STREQ(fp_fault_name(fault_denormal), "Denormal");
    EXPECT_STREQ(fp_fault_name(fault_divide_by_zero), "Divide by 0");
    EXPECT_STREQ(fp_fault_name(fault_overflow), "Overflow");
    EXPECT_STREQ(fp_fault_name(fault_underflow), "Underflow");
    EXPECT_STREQ(fp_fault_name(fault_inexact), "Partial loss of precision");
    EXPECT_STREQ(fp_fault_name(fault_stack), "Stack fault");
}

struct raised_case {
    const char* name;
    unsigned raised;
    fp_fault reported;
};

using table::PrintTo;

class fp_fault_to_report_test : public testing::TestWithParam<raised_case> {};

// The rows pin the priority: invalid wins when all flags are up, denormal comes before zero
// divide, and inexact yields to the invalid, overflow or underflow it accompanies. Whether a fault
// stops the run plays no part, so a lone inexact is still picked.
TEST_P(fp_fault_to_report_test, picks_the_first_in_report_order) {
    EXPECT_EQ(fp_fault_to_report(GetParam().raised), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    flags, fp_fault_to_report_test,
    testing::Values(
        raised_case{"invalid_and_inexact", flag_invalid | flag_inexact, fault_invalid},
        raised_case{"zero_divide", flag_zero_divide, fault_divide_by_zero},
        raised_case{"overflow_and_inexact", flag_overflow | flag_inexact, fault_overflow},
        raised_case{"underflow_and_inexact", flag_underflow | flag_inexact, fault_underflow},
        raised_case{"inexact", flag_inexact, fault_inexact},
        raised_case{"denormal_before_zero_divide", flag_denormal | flag_zero_divide,
                    fault_denormal},
        raised_case{"stack_alone", flag_stack, fault_stack},
        raised_case{"every_flag", fpu_all_flags, fault_invalid},
        // Bits beyond the unit's flags mean nothing and are ignored.
        raised_case{"stray_high_bit", flag_overflow | 0x100u, fault_overflow}),
    table::case_name);

} // namespace
