#pragma once

#include "estimate_outcome.h"
#include "tests/support/x87_reference.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

// The estimate's steps carried out on the host coprocessor in long double,
// its status read after every step: the run stops at the first step that
// raises a stopping fault, and the lowest numbered such fault is the one
// reported.
estimate_outcome x87_estimate(float size, float cps);

#endif
