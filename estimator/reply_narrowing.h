#pragma once

#include "fpu/decimal_number.h"
#include "fpu/single.h"

// The rules by which a reply's digits become a single: a written exponent
// beyond 4932 decides the value alone; otherwise the digits are converted
// to extended precision (a value beyond that range overflows there) and
// narrowed by magnitude: from 2^128 an infinity, from 2^127 truncated
// toward zero, from 2^-149 rounded to nearest, below that a signed zero.
single reply_to_single(const decimal_number& number);
