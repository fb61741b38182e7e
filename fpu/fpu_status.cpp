/*
 * Holds one process-wide record of sticky flags and trap settings, which every raise updates and
 * consults.
 */
#include "fpu/fpu_status.h"

namespace {

struct fpu_status {
    unsigned sticky = 0;
    unsigned trapped = 0;
    fpu_trap_handler handler = nullptr;
};

fpu_status status;

} // namespace

void fpu_set_traps(unsigned trapped, fpu_trap_handler handler) {
    status.trapped = trapped & fpu_all_flags;
    status.handler = handler;
}

unsigned fpu_flags() {
    return status.sticky;
}

void fpu_clear_flags() {
    status.sticky = 0;
}

void fpu_raise(unsigned raised) {
    raised &= fpu_all_flags;
    // Recorded before the handler runs, because control does not come back from it.
    status.sticky |= raised;
    if ((raised & status.trapped) != 0 && status.handler != nullptr) {
        status.handler(raised);
    }
}
