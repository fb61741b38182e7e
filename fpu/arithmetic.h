#pragma once

#include "fpu/extended.h"
#include "fpu/single.h"

// The operations the estimate and the reply conversion need. Each rounds its
// exact result once (to nearest, ties to even, unless it says otherwise) and
// reports through fpu_raise.

// Exact; a denormal single raises the denormal flag.
extended widen_single(single x);

extended extended_divide(extended dividend, extended divisor);

// Ordered comparisons; a NaN operand is an invalid operation and compares false.
bool extended_greater(extended a, extended b);
bool extended_less(extended a, extended b);

// Narrowing to single precision, by rounding to nearest even and by truncation.
single narrow_to_single(extended x);
single truncate_to_single(extended x);
