#pragma once

#include "fpu/fpu_status.h"

// The arithmetic faults, numbered in report order.
enum fp_fault {
    fault_invalid = 1,
    fault_denormal = 2,
    fault_divide_by_zero = 3,
    fault_overflow = 4,
    fault_underflow = 5,
    fault_inexact = 6,
    fault_stack = 7,
};

// The report order is the unit's flag order: fault n is flag bit n-1, so
// the fault to report is found from the lowest raised bit.
constexpr unsigned fp_fault_flag(fp_fault fault) {
    return 1u << (static_cast<unsigned>(fault) - 1u);
}
static_assert(fp_fault_flag(fault_invalid) == flag_invalid);
static_assert(fp_fault_flag(fault_denormal) == flag_denormal);
static_assert(fp_fault_flag(fault_divide_by_zero) == flag_zero_divide);
static_assert(fp_fault_flag(fault_overflow) == flag_overflow);
static_assert(fp_fault_flag(fault_underflow) == flag_underflow);
static_assert(fp_fault_flag(fault_inexact) == flag_inexact);
static_assert(fp_fault_flag(fault_stack) == flag_stack);
static_assert(fpu_all_flags == (fp_fault_flag(fault_stack) << 1u) - 1u, "every flag has its fault");

// The name text of a fault in the report.
const char* fp_fault_name(fp_fault fault);

// Of the flags an operation raised (fpu_flag bits), the fault to report:
// the lowest numbered one.
fp_fault fp_fault_to_report(unsigned raised);

// The fault rules: the flags (fpu_flag bits) that stop a run, those of an
// invalid operation, a division by zero, an overflow and a stack fault.
// Denormal operands are used as they come, as the 80387 and later
// coprocessors use them; underflow and inexact results are the normal lot
// of rounding and pass silently.
inline constexpr unsigned stopping_flags =
    flag_invalid | flag_zero_divide | flag_overflow | flag_stack;

// Puts the fault rules (`stopping_flags`) in force for the rest of the run.
void install_fp_fault_rules();

// Writes the two-line report to standard error and ends the process with
// status 3. Standard output is unbuffered, so everything the run wrote
// before the fault is already out.
[[noreturn]] void report_fp_fault(fp_fault fault);
