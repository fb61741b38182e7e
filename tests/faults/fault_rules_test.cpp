#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "tests/support/fault_report.h"
#include "tests/support/table_case.h"

// Raises flags straight through the unit's reporting point, as an operation
// would, under the installed rules; each case runs in a child process.

namespace {

void raise_under_the_rules(unsigned raised) {
    install_fp_fault_rules();
    fpu_raise(raised);
    // Reached only when the rules let the flags pass.
    exit_process(0);
}

struct rule_case {
    const char* name;
    unsigned raised;
    int exit_status;
    // The fault reported, or none when the flags pass.
    const char* fault;
};

using table::PrintTo;

class fault_rules_test : public testing::TestWithParam<rule_case> {};

TEST_P(fault_rules_test, stop_the_run_only_on_the_stopping_faults) {
    const rule_case& c = GetParam();
    EXPECT_EXIT(raise_under_the_rules(c.raised), testing::ExitedWithCode(c.exit_status),
                c.fault != nullptr ? fault_report_pattern(c.fault) : "^$");
}

INSTANTIATE_TEST_SUITE_P(
    flags, fault_rules_test,
    testing::Values(rule_case{"invalid", flag_invalid | flag_inexact, 3, "Domain"},
                    rule_case{"zero_divide", flag_zero_divide, 3, "Divide by 0"},
                    rule_case{"overflow", flag_overflow | flag_inexact, 3, "Overflow"},
                    rule_case{"stack", flag_stack, 3, "Stack fault"},
                    // A denormal operand passes, and is not named even though it comes
                    // first in report order.
                    rule_case{"denormal_with_zero_divide", flag_denormal | flag_zero_divide, 3,
                              "Divide by 0"},
                    rule_case{"denormal", flag_denormal, 0, nullptr},
                    rule_case{"underflow", flag_underflow | flag_inexact, 0, nullptr},
                    rule_case{"inexact", flag_inexact, 0, nullptr}),
    table::case_name);

} // namespace
