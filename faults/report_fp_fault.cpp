#include <cstddef>
#include <cstring>

#include "console/console.h"
#include "faults/fp_fault.h"

namespace {

constexpr int fault_exit_status = 3;

void append(char*& end, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(end, text, length);
    end += length;
}

} // namespace

void report_fp_fault(fp_fault fault) {
    // Both lines go out in one write, so nothing can come between them.
    char report[128];
    char* end = report;
    append(end, "Floating point error: ");
    append(end, fp_fault_name(fault));
    append(end, ".\nAbnormal program termination\n");
    // If standard error itself fails there is no one left to tell.
    static_cast<void>(write_standard_error(report, static_cast<std::size_t>(end - report)));
    exit_process(fault_exit_status);
}
