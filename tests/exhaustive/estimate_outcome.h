#pragma once

#include <cstdint>

#include "estimator/duration.h"

// How one estimate ends: stopped by a fault (its number in report order,
// 1 to 7), or with a unit and the bits of the value (fault 0).
struct estimate_outcome {
    int fault;
    time_unit unit;
    std::uint32_t value_bits;
};

constexpr bool operator==(const estimate_outcome& a, const estimate_outcome& b) {
    if (a.fault != 0 || b.fault != 0) {
        return a.fault == b.fault;
    }
    return a.unit == b.unit && a.value_bits == b.value_bits;
}
