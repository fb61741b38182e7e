/*
 * Tests the conversions between single and extended, for results and for the flags they raise.
 * Widening must be exact, while narrowing is checked twice on each input, once rounding to nearest
 * and once truncating. The flags are sticky and shared by all conversions, so they are cleared
 * before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "tests/support/fpu_fixture.h"

namespace {

struct widen_case {
    std::uint32_t single;
    extended expected;
    unsigned flags;
};

class widen_narrow_test : public fpu_test {};

TEST_F(widen_narrow_test, widening_is_exact_for_every_kind_of_single) {
    // The 24 significand bits move up by 40, so the payload in 0x7fc00001 becomes
    // 0xc000010000000000. Single denormals become normal numbers, as the extended exponent reaches
    // much lower: 0x00000001 is simply 2^-149 with a significand of top. They still raise the
    // denormal flag.
    const widen_case cases[] = {
        {0x3f800000u, make_extended(false, extended_bias, top), 0},
        {0xc0200000u, make_extended(true, extended_bias + 1, 0xa000000000000000u), 0},  // -2.5
        {0x42700000u, make_extended(false, extended_bias + 5, 0xf000000000000000u), 0}, // 60
        {0x7f7fffffu, make_extended(false, extended_bias + 127, 0xffffff0000000000u), 0},
        {0x00800000u, make_extended(false, extended_bias - 126, top), 0},
        {0x00000001u, make_extended(false, extended_bias - 149, top), flag_denormal},
        {0x807fffffu, make_extended(true, extended_bias - 127, 0xfffffe0000000000u), flag_denormal},
        {0x00000000u, extended_zero(false), 0},
        {0x80000000u, extended_zero(true), 0},
        {0x7f800000u, extended_infinity(false), 0},
        {0xff800000u, extended_infinity(true), 0},
        {0x7fc00001u, make_extended(false, 0x7fff, 0xc000010000000000u), 0},
        // A signaling NaN is quieted, and that is an invalid operation.
        {0xff800001u, make_extended(true, 0x7fff, 0xc000010000000000u), flag_invalid},
    };
    for (const widen_case& c : cases) {
        // Without this, the flag from a denormal row would still be set in the rows after it.
        fpu_clear_flags();
        const extended w = widen_single(single{c.single});
        EXPECT_TRUE(bits_and_flags_match(w, c.expected, c.flags)) << std::hex << c.single;
    }
}

// One input with both outcomes, each with its own flags, since the mode can decide whether a value
// overflows.
struct narrow_case {
    const char* what;
    extended in;
    std::uint32_t nearest;
    unsigned nearest_flags;
    std::uint32_t truncated;
    unsigned truncated_flags;
};

TEST_F(widen_narrow_test, narrowing_rounds_or_truncates_once) {
    // In the row above a tie, dropping the lowest bit first would leave an exact tie that goes to
    // even, 0x3f800000; a single rounding gives 0x3f800001. A NaN loses its low payload bits
    // without raising inexact.
    const narrow_case cases[] = {
        {"one", make_extended(false, extended_bias, top), 0x3f800000u, 0, 0x3f800000u, 0},
        // 1 + 2^-24 + 2^-63: just above a tie, so it rounds up; truncation drops it.
        {"above a tie", make_extended(false, extended_bias, top | (std::uint64_t{1} << 39) | 1),
         0x3f800001u, inexact, 0x3f800000u, inexact},
        {"a third", make_extended(false, extended_bias - 2, 0xaaaaaaaaaaaaaaabu), 0x3eaaaaabu,
         inexact, 0x3eaaaaaau, inexact},
        // 2^127 * (2 - 2^-32): rounding overflows, truncation stays finite.
        {"just below 2^128", make_extended(false, extended_bias + 127, 0xffffffff00000000u),
         0x7f800000u, overflowed, 0x7f7fffffu, inexact},
        {"largest extended", make_extended(true, 0x7ffe, ones), 0xff800000u, overflowed,
         0xff7fffffu, overflowed},
        {"extended denormal", make_extended(false, 0, 1), 0x00000000u, tiny, 0x00000000u, tiny},
        {"negative zero", extended_zero(true), 0x80000000u, 0, 0x80000000u, 0},
        {"infinity", extended_infinity(true), 0xff800000u, 0, 0xff800000u, 0},
        {"quiet NaN keeps the top of its payload",
         make_extended(false, 0x7fff, 0xc000030000000001u), 0x7fc00003u, 0, 0x7fc00003u, 0},
        {"default NaN", invalid_operation_result(), 0xffc00000u, 0, 0xffc00000u, 0},
    };
    for (const narrow_case& c : cases) {
        fpu_clear_flags();
        EXPECT_TRUE(bits_and_flags_match(narrow_to_single(c.in), c.nearest, c.nearest_flags))
            << c.what;
        // Cleared again between the two conversions: just below 2^128, the overflow from rounding
        // would otherwise be counted against the truncation, which is only inexact.
        fpu_clear_flags();
        EXPECT_TRUE(bits_and_flags_match(truncate_to_single(c.in), c.truncated, c.truncated_flags))
            << c.what;
    }
}

} // namespace
