#pragma once

#include <cstdint>

#include "fpu/internal/round_pack.h"

// The quotient of two normalized 64-bit significands (bit 63 set), as an
// unpacked value ready for rounding: 64 quotient bits with the leading one
// at bit 63, exponent 0 or -1, the round bit and a sticky bit in `extra`.
// The sign is left positive.
unpacked_value divide_significands(std::uint64_t dividend, std::uint64_t divisor);
