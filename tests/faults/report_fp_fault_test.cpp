#include <ostream>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "faults/fp_fault.h"

namespace {

// In the child, standard output is joined to standard error, so anything
// the report wrote to standard output would break the exact match.
void report_with_output_joined(fp_fault fault) {
#ifdef _WIN32
    _dup2(2, 1);
#else
    dup2(2, 1);
#endif
    report_fp_fault(fault);
}

struct report_case {
    const char* name;
    fp_fault fault;
    const char* report_pattern;
};

void PrintTo(const report_case& c, std::ostream* out) {
    *out << c.name;
}

std::string case_name(const testing::TestParamInfo<report_case>& tested) {
    return tested.param.name;
}

class report_fp_fault_test : public testing::TestWithParam<report_case> {};

TEST_P(report_fp_fault_test, writes_two_lines_and_exits_with_three) {
    EXPECT_EXIT(report_with_output_joined(GetParam().fault), testing::ExitedWithCode(3),
                GetParam().report_pattern);
}

#define REPORT(name) "^Floating point error: " name "\\.\nAbnormal program termination\n$"

INSTANTIATE_TEST_SUITE_P(
    faults, report_fp_fault_test,
    testing::Values(report_case{"invalid", fault_invalid, REPORT("Domain")},
                    report_case{"denormal", fault_denormal, REPORT("Denormal")},
                    report_case{"divide_by_zero", fault_divide_by_zero, REPORT("Divide by 0")},
                    report_case{"overflow", fault_overflow, REPORT("Overflow")},
                    report_case{"underflow", fault_underflow, REPORT("Underflow")},
                    report_case{"inexact", fault_inexact, REPORT("Partial loss of precision")},
                    report_case{"stack", fault_stack, REPORT("Stack fault")}),
    case_name);

} // namespace
