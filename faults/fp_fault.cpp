#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"

namespace {

// Each fault with the unit's flag that raises it and its name text in the
// report, in report order.
struct fault_row {
    fp_fault fault;
    unsigned flag;
    const char* name;
};

constexpr fault_row fault_table[] = {
    {fault_invalid, flag_invalid, "Domain"},
    {fault_denormal, flag_denormal, "Denormal"},
    {fault_divide_by_zero, flag_zero_divide, "Divide by 0"},
    {fault_overflow, flag_overflow, "Overflow"},
    {fault_underflow, flag_underflow, "Underflow"},
    {fault_inexact, flag_inexact, "Partial loss of precision"},
    {fault_stack, flag_stack, "Stack fault"},
};

constexpr bool every_flag_has_one_fault() {
    unsigned seen = 0;
    for (const fault_row& row : fault_table) {
        if ((seen & row.flag) != 0) {
            return false;
        }
        seen |= row.flag;
    }
    return seen == fpu_all_flags;
}
static_assert(every_flag_has_one_fault());

} // namespace

const char* fp_fault_name(fp_fault fault) {
    for (const fault_row& row : fault_table) {
        if (row.fault == fault) {
            return row.name;
        }
    }
    // Only a value cast from outside the enumeration lands here.
    return fault_table[0].name;
}

fp_fault fp_fault_to_report(unsigned raised) {
    for (const fault_row& row : fault_table) {
        if ((raised & row.flag) != 0) {
            return row.fault;
        }
    }
    // A trap always carries a flag; should one come without, the
    // invalid-operation report is the least misleading.
    return fault_invalid;
}
