#pragma once

#include <cstdint>

#include "fpu/extended.h"

// Where IEEE 754 leaves a choice open, the unit makes it as the 80387 (and
// every later coprocessor) does, so that it gives the same bits and the
// same flags as the hardware it stands in for. Each choice is made here
// and nowhere else.

// The "real indefinite" (negative, quiet, fraction 0.1000...): what a
// masked invalid operation delivers.
extended invalid_operation_result();

// NaN operands of a two-operand operation: a signaling NaN raises invalid,
// and the result is always quiet. Of two NaNs the one whose significand is
// larger before quieting wins, so a quiet NaN beats a signaling one; of two
// with the same significand the positive one wins, in either order.
extended propagate_nan(extended a, extended b);

// The flags a division's operands raise before any quotient exists. A zero
// divisor is looked at first: a finite non-zero dividend raises zero divide
// and nothing else, so a denormal divided by zero is no denormal operand.
unsigned division_operand_flags(extended dividend, extended divisor);

// The ordered comparison (the coprocessor's FCOM, not FUCOM) signals on
// every NaN, quiet ones included; a denormal operand is reported as such.
unsigned comparison_operand_flags(extended a, extended b);

// Loading a single (FLD): a denormal is a denormal operand, a signaling NaN
// an invalid operation; the value itself is widened exactly.
unsigned single_load_flags(std::uint32_t bits);

// Storing to single (FST): a signaling NaN raises invalid; a denormal
// source is only rounded and raises no denormal-operand flag.
unsigned single_store_flags(extended x);

// The single a NaN is stored as: quiet, keeping the top of its payload.
std::uint32_t nan_to_single(extended x);

// The extended a NaN single is loaded as: quiet, its payload at the top.
extended nan_from_single(std::uint32_t bits);
