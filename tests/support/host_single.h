#pragma once

#include <bit>
#include <cstdint>

#include "fpu/single.h"

// Where a single meets the host's float: test values written as float
// literals, and oracles that compute with the host's floating point. The
// program itself only ever moves the bits. A host that passes a float
// through its coprocessor quiets a signaling NaN on the way, so a case about
// one is written as its bits rather than through here.
constexpr single single_of(float x) {
    return {std::bit_cast<std::uint32_t>(x)};
}

constexpr float host_float(single x) {
    return std::bit_cast<float>(x.bits);
}
