#include "run_program.h"

// The C runtime's words (strerror) for the errors of a failed write, on
// POSIX systems and on Windows alike; on Windows a broken pipe is the
// console layer's own translation into EPIPE.
std::string failed_write_reason(output_kind kind) {
    switch (kind) {
    case output_kind::full_device:
        return "No space left on device";
    case output_kind::closed:
        return "Bad file descriptor";
    default:
        return "Broken pipe";
    }
}
