#include <string_view>

#include "console/console.h"
#include "faults/fp_fault.h"
#include "text/text_builder.h"

namespace {

constexpr int fault_exit_status = 3;

} // namespace

void report_fp_fault(fp_fault fault) {
    // Both lines go out in one write, so nothing can come between them.
    char report[128];
    text_builder text = text_builder_on(report);
    text_append(text, "Floating point error: ");
    text_append(text, fp_fault_name(fault));
    text_append(text, ".\nAbnormal program termination\n");
    // If standard error itself fails there is no one left to tell.
    const std::string_view written = text_written(text);
    static_cast<void>(write_standard_error(written.data(), written.size()));
    exit_process(fault_exit_status);
}
