#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"

namespace {

void stop_the_run(unsigned raised) {
    // Flags that do not stop the run are not mentioned, even when they
    // come first in report order.
    report_fp_fault(fp_fault_to_report(raised & stopping_flags));
}

} // namespace

void install_fp_fault_rules() {
    fpu_set_traps(stopping_flags, stop_the_run);
}
