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

// The flags that stop a run: invalid operation, division by zero, overflow
// and a stack fault. Denormal operands are accepted; underflow and inexact
// results pass silently.
inline constexpr unsigned stopping_flags =
    flag_invalid | flag_zero_divide | flag_overflow | flag_stack;

// The name text of a fault in the report.
const char* fp_fault_name(fp_fault fault);

// Of the flags an operation raised (fpu_flag bits), the fault to report:
// the lowest numbered one.
fp_fault fp_fault_to_report(unsigned raised);

// Puts the fault rules in force for the rest of the run: invalid operations,
// division by zero and overflow stop it; denormal operands are accepted;
// underflow and inexact results pass silently.
void install_fp_fault_rules();

// Writes the two-line report to standard error and ends the process with
// status 3. Standard output is unbuffered, so everything the run wrote
// before the fault is already out.
[[noreturn]] void report_fp_fault(fp_fault fault);
