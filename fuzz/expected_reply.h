#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fpu/extended.h"

// What one reply read from text[from...] must do, worked out apart from the
// program: where reading stops, whether a number was there, and (where the
// host has an 80-bit long double) the single it converts to or whether its
// conversion overflows.
struct expected_reply {
    // Index of the first byte left unread.
    std::size_t stop = 0;
    bool converts = false;
    // Whether `overflows` and `bits` below were worked out.
    bool known = false;
    bool overflows = false;
    std::uint32_t bits = 0;

    // A number written with digits, in its parts (the exponent saturated far
    // beyond the range), and the extended value the host's strtold gives
    // for it, exponent rules aside.
    bool has_digits = false;
    bool negative = false;
    std::string integer;
    std::string fraction;
    bool exponent_negative = false;
    long exponent = 0;
    bool host_known = false;
    extended host_value{};
};

expected_reply expect_reply(std::string_view text, std::size_t from);
