#pragma once

#include "fpu/fpu_status.h"

// The arithmetic faults, numbered in report order; faults/fp_fault.cpp
// gives each its flag and its name text.
enum fp_fault {
    fault_invalid = 1,
    fault_denormal = 2,
    fault_divide_by_zero = 3,
    fault_overflow = 4,
    fault_underflow = 5,
    fault_inexact = 6,
    fault_stack = 7,
};

// The name text of a fault in the report.
const char* fp_fault_name(fp_fault fault);

// Of the flags an operation raised (fpu_flag bits), the fault to report:
// the first in report order.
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
