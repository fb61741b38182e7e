#pragma once

#include "estimator/duration.h"
#include "fuzz/host_long_double.h"

#ifdef ZEMBRISK_FUZZ_HOST_EXTENDED

// The estimate worked out on the host's own 80-bit coprocessor, with its
// exception flags read after every step: either the fault that stops the
// run (its name text), or the estimate.
struct expected_estimate {
    const char* fault = nullptr;
    duration_estimate estimate{unit_seconds, single{0}};
};

expected_estimate expect_estimate(single size, single cps);

#endif
