#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"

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
    const char* stderr_pattern;
};

void PrintTo(const rule_case& c, std::ostream* out) {
    *out << c.name;
}

std::string case_name(const testing::TestParamInfo<rule_case>& tested) {
    return tested.param.name;
}

class fault_rules_test : public testing::TestWithParam<rule_case> {};

TEST_P(fault_rules_test, stop_the_run_only_on_the_stopping_faults) {
    EXPECT_EXIT(raise_under_the_rules(GetParam().raised),
                testing::ExitedWithCode(GetParam().exit_status), GetParam().stderr_pattern);
}

#define REPORT(name) "^Floating point error: " name "\\.\nAbnormal program termination\n$"

INSTANTIATE_TEST_SUITE_P(
    flags, fault_rules_test,
    testing::Values(rule_case{"invalid", flag_invalid | flag_inexact, 3, REPORT("Domain")},
                    rule_case{"zero_divide", flag_zero_divide, 3, REPORT("Divide by 0")},
                    rule_case{"overflow", flag_overflow | flag_inexact, 3, REPORT("Overflow")},
                    rule_case{"stack", flag_stack, 3, REPORT("Stack fault")},
                    // A denormal operand passes, and is not named even though it comes
                    // first in report order.
                    rule_case{"denormal_with_zero_divide", flag_denormal | flag_zero_divide, 3,
                              REPORT("Divide by 0")},
                    rule_case{"denormal", flag_denormal, 0, "^$"},
                    rule_case{"underflow", flag_underflow | flag_inexact, 0, "^$"},
                    rule_case{"inexact", flag_inexact, 0, "^$"}),
    case_name);

} // namespace
