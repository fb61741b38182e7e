#pragma once

#include "fpu/extended.h"
#include "fpu/single.h"

// The rule by which a reply's value becomes a single: narrowed by
// magnitude, from 2^128 an infinity, from 2^127 truncated toward zero, from
// 2^-149 rounded to nearest, below that a signed zero.
single reply_to_single(extended x);
