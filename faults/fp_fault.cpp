#include <bit>

#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"

const char* fp_fault_name(fp_fault fault) {
    switch (fault) {
    case fault_invalid:
        return "Domain";
    case fault_denormal:
        return "Denormal";
    case fault_divide_by_zero:
        return "Divide by 0";
    case fault_overflow:
        return "Overflow";
    case fault_underflow:
        return "Underflow";
    case fault_inexact:
        return "Partial loss of precision";
    case fault_stack:
        return "Stack fault";
    }
    // Only a value cast from outside the enumeration lands here.
    return "Domain";
}

fp_fault fp_fault_to_report(unsigned raised) {
    raised &= fpu_all_flags;
    if (raised == 0) {
        // A trap always carries a flag; should one come without, the
        // invalid-operation report is the least misleading.
        return fault_invalid;
    }
    // The lowest raised bit is the first fault in report order (fp_fault_flag).
    return static_cast<fp_fault>(std::countr_zero(raised) + 1);
}
