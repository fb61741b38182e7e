/*
 * Runs the fault report in a child process once per table row, with standard output joined to
 * standard error, and checks the exit status and the text that arrives there.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "faults/fp_fault.h"
#include "tests/support/fault_report.h"
#include "tests/support/table_case.h"

namespace {

// In the child, standard output is joined to standard error, so anything
// the report wrote to standard output would break the exact match.
void report_with_output_joined(fp_fault fault) {
    // The join has to come first: the report ends the process, and text written before the join
    // would escape the match.
    join_output_to_error();
    report_fp_fault(fault);
}

struct report_case {
    const char* name;
    fp_fault fault;
    const char* name_text;
};

using table::PrintTo;

class report_fp_fault_test : public testing::TestWithParam<report_case> {};

TEST_P(report_fp_fault_test, writes_two_lines_and_exits_with_three) {
    EXPECT_EXIT(report_with_output_joined(GetParam().fault), testing::ExitedWithCode(3),
                fault_report_pattern(GetParam().name_text));
}

// Denormal, underflow and inexact end the run here like the others, since letting them pass is a
// matter for the installed rules and not for the report itself.
INSTANTIATE_TEST_SUITE_P(
    faults, report_fp_fault_test,
    testing::Values(report_case{"invalid", fault_invalid, "Domain"},
                    report_case{"denormal", fault_denormal, "Denormal"},
                    report_case{"divide_by_zero", fault_divide_by_zero, "Divide by 0"},
                    report_case{"overflow", fault_overflow, "Overflow"},
                    report_case{"underflow", fault_underflow, "Underflow"},
                    report_case{"inexact", fault_inexact, "Partial loss of precision"},
                    report_case{"stack", fault_stack, "Stack fault"}),
    table::case_name);

} // namespace
