#pragma once

#include "estimate_outcome.h"
#include "tests/fpu/x87_reference.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

// Sets the host coprocessor to what the software unit models: a 64-bit
// significand, rounding to nearest even, every exception masked so that it
// only raises flags.
void x87_use_extended_precision();

// The estimate's steps carried out on the host coprocessor in long double,
// its status read after every step: the run stops at the first step that
// raises a stopping fault, and the lowest numbered such fault is the one
// reported.
estimate_outcome x87_estimate(float size, float cps);

#endif
