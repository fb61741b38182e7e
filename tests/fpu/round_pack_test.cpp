/*
 * Tests the last step of an arithmetic operation, where an unpacked value is rounded into an
 * extended or a single, and the right shift that folds lost bits into a sticky one. Two tables
 * drive the rounding tests: each row gives an input and a mode, and the result's bits are compared
 * together with the flags the rounding raised. The shift has a plain test of its own, which calls
 * it directly and looks at the significand, the extra word and the exponent. The expected values
 * are written out by hand as bit patterns, so they do not depend on the code under test for their
 * rounding.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "fpu/fpu_status.h"
#include "fpu/internal/round_pack.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/table_case.h"

namespace {

using table::PrintTo;

struct extended_case {
    const char* name;
    // Sign, unbiased exponent, 64-bit significand, then the extra word, which continues the
    // significand downwards. The top bit of the significand weighs two to the exponent, so {false,
    // 0, top, 0} is 1.0.
    unpacked_value in;
    rounding_mode mode;
    extended expected;
    // The flags the rounding must leave; zero states that an exact result raises nothing, which
    // matters most for exact denormals.
    unsigned flags;
};

class round_pack_extended_test : public fpu_table_test<extended_case> {};

TEST_P(round_pack_extended_test, gives_the_rounded_bits_and_flags) {
    const extended_case& c = GetParam();
    // Rounded in a statement of its own, before the match, because the flags are a side effect of
    // this call and have to be there when they are compared.
    const extended r = round_pack_extended(c.in, c.mode);
    EXPECT_TRUE(bits_and_flags_match(r, c.expected, c.flags)) << c.name;
}

constexpr rounding_mode nearest = rounding_mode::nearest_even;
constexpr rounding_mode toward_zero = rounding_mode::toward_zero;
// The biased exponent of 1.0, not the value one; one + 1 is therefore the exponent of 2.0, as the
// row with a carry uses it.
constexpr std::uint16_t one = extended_bias;

// An extra word equal to top is exactly half a unit in the last place; top | 1 is just above it
// and top - 1 just below. Rounding all ones up overflows the 64 bits, so the significand becomes
// top and the exponent grows by one. Below exponent -16382 the significand is shifted right first:
// -16445 shifts by 63 and leaves 1, while -16446 shifts by 64 and leaves 0 with half a unit, a tie
// that goes to even zero. Truncation past the range stops at the largest finite value but still
// reports overflow.
INSTANTIATE_TEST_SUITE_P(
    cases, round_pack_extended_test,
    ::testing::Values(
        extended_case{"exact one", {false, 0, top, 0}, nearest, make_extended(false, one, top), 0},
        extended_case{"tie, even stays",
                      {false, 0, top, top},
                      nearest,
                      make_extended(false, one, top),
                      inexact},
        extended_case{"tie, odd goes up",
                      {true, 0, top | 1, top},
                      nearest,
                      make_extended(true, one, top | 2),
                      inexact},
        extended_case{"just above a tie",
                      {false, 0, top, top | 1},
                      nearest,
                      make_extended(false, one, top | 1),
                      inexact},
        extended_case{"just below a tie",
                      {false, 0, top | 1, top - 1},
                      nearest,
                      make_extended(false, one, top | 1),
                      inexact},
        extended_case{"truncation ignores a tie",
                      {false, 0, top | 1, top},
                      toward_zero,
                      make_extended(false, one, top | 1),
                      inexact},
        extended_case{"carry into the exponent",
                      {false, 0, ones, top},
                      nearest,
                      make_extended(false, one + 1, top),
                      inexact},
        extended_case{"largest finite, exact",
                      {false, 16383, ones, 0},
                      nearest,
                      make_extended(false, 0x7ffe, ones),
                      0},
        extended_case{"largest finite plus half an ulp",
                      {false, 16383, ones, top},
                      nearest,
                      extended_infinity(false),
                      overflowed},
        extended_case{"largest finite plus less than half",
                      {true, 16383, ones, top - 1},
                      nearest,
                      make_extended(true, 0x7ffe, ones),
                      inexact},
        extended_case{"beyond the range",
                      {false, 16384, top, 0},
                      nearest,
                      extended_infinity(false),
                      overflowed},
        extended_case{"beyond the range, truncated",
                      {true, 16384, top, 0},
                      toward_zero,
                      make_extended(true, 0x7ffe, ones),
                      overflowed},
        extended_case{
            "smallest normal", {false, -16382, top, 0}, nearest, make_extended(false, 1, top), 0},
        extended_case{"exact denormal raises nothing",
                      {false, -16383, top, 0},
                      nearest,
                      make_extended(false, 0, top >> 1),
                      0},
        extended_case{
            "smallest denormal", {false, -16445, top, 0}, nearest, make_extended(false, 0, 1), 0},
        extended_case{"half the smallest denormal ties to zero",
                      {false, -16446, top, 0},
                      nearest,
                      extended_zero(false),
                      tiny},
        extended_case{"just above half the smallest denormal",
                      {true, -16446, top | 1, 0},
                      nearest,
                      make_extended(true, 0, 1),
                      tiny},
        extended_case{"three halves of the smallest denormal tie to two",
                      {false, -16445, top | (top >> 1), 0},
                      nearest,
                      make_extended(false, 0, 2),
                      tiny},
        extended_case{"a sticky bit far below the smallest denormal",
                      {false, -16445, top, 1},
                      nearest,
                      make_extended(false, 0, 1),
                      tiny},
        // Tininess is judged after rounding: this one rounds up to the
        // smallest normal with an unbounded exponent, so it is not tiny.
        extended_case{"rounds up to the smallest normal",
                      {false, -16383, ones, top},
                      nearest,
                      make_extended(false, 1, top),
                      inexact},
        // This one stays below with an unbounded exponent, so it is tiny,
        // even though the denormal rounding then reaches the smallest normal.
        extended_case{"tiny, yet rounds to the smallest normal",
                      {false, -16383, ones, top - 1},
                      nearest,
                      make_extended(false, 1, top),
                      tiny},
        extended_case{
            "far below the range", {true, -40000, top, 0}, nearest, extended_zero(true), tiny},
        extended_case{"far below, truncated",
                      {false, -16446, ones, ones},
                      toward_zero,
                      extended_zero(false),
                      tiny}),
    table::case_name);

// Like extended_case, but the expected value is the raw 32-bit encoding, so that the sign, the
// exponent field and the fraction are all checked at once.
struct single_case {
    const char* name;
    unpacked_value in;
    rounding_mode mode;
    std::uint32_t expected;
    unsigned flags;
};

class round_pack_single_test : public fpu_table_test<single_case> {};

TEST_P(round_pack_single_test, gives_the_rounded_bits_and_flags) {
    const single_case& c = GetParam();
    // The rounding is an argument of the match, so it has finished, and raised its flags, before
    // the match begins.
    EXPECT_TRUE(bits_and_flags_match(single{round_pack_single(c.in, c.mode)}, c.expected, c.flags))
        << c.name;
}

// A single keeps 24 of the 64 significand bits, so its last kept bit is bit 40 and half of that is
// bit 39. Three of these set bits 39 and 40: an odd last place plus a tie, which rounds up to an
// even 2.
constexpr std::uint64_t half_single_ulp = std::uint64_t{1} << 39;

// Here the rounding point lies inside the significand, so both its low 40 bits and the extra word
// must count. At exponent 127, 24 ones followed by a half carry to 2^128 and give infinity. At
// -127 the same bits would round to 2^-126 even with an unbounded exponent, so they are inexact
// but not tiny. With 0xffffff7fffffffff the 24-bit rounding stays below 2^-126, hence tiny, yet
// the 23 bits a denormal keeps there round up to the smallest normal.
INSTANTIATE_TEST_SUITE_P(
    cases, round_pack_single_test,
    ::testing::Values(
        single_case{"one", {false, 0, top, 0}, nearest, 0x3f800000u, 0},
        single_case{
            "tie, even stays", {false, 0, top | half_single_ulp, 0}, nearest, 0x3f800000u, inexact},
        single_case{"tie decided by a sticky bit far below",
                    {false, 0, top | half_single_ulp, 1},
                    nearest,
                    0x3f800001u,
                    inexact},
        single_case{"tie, odd goes up",
                    {true, 0, top | (3 * half_single_ulp), 0},
                    nearest,
                    0xbf800002u,
                    inexact},
        single_case{"truncation", {false, 0, ones, ones}, toward_zero, 0x3fffffffu, inexact},
        single_case{
            "largest finite", {false, 127, 0xffffff0000000000u, 0}, nearest, 0x7f7fffffu, 0},
        single_case{"rounds past the largest finite",
                    {false, 127, 0xffffff8000000000u, 0},
                    nearest,
                    0x7f800000u,
                    overflowed},
        single_case{"truncates to the largest finite",
                    {false, 127, ones, 0},
                    toward_zero,
                    0x7f7fffffu,
                    inexact},
        single_case{"2^128 truncated", {true, 128, top, 0}, toward_zero, 0xff7fffffu, overflowed},
        single_case{"smallest normal", {false, -126, top, 0}, nearest, 0x00800000u, 0},
        single_case{"smallest denormal", {false, -149, top, 0}, nearest, 0x00000001u, 0},
        single_case{"2^-150 ties to zero", {true, -150, top, 0}, nearest, 0x80000000u, tiny},
        single_case{"just above 2^-150", {false, -150, top, 1}, nearest, 0x00000001u, tiny},
        single_case{"rounds up to the smallest normal",
                    {false, -127, 0xffffff8000000000u, 0},
                    nearest,
                    0x00800000u,
                    inexact},
        single_case{"tiny, yet rounds to the smallest normal",
                    {false, -127, 0xffffff7fffffffffu, 0},
                    nearest,
                    0x00800000u,
                    tiny},
        single_case{"largest denormal, exact",
                    {false, -127, 0xfffffe0000000000u, 0},
                    nearest,
                    0x007fffffu,
                    0}),
    table::case_name);

// A shift count and the two words expected after shifting the common starting significand by it,
// with the extra word zero at first.
struct jam_case {
    std::uint32_t count;
    std::uint64_t significand;
    std::uint64_t extra;
};

TEST(shift_right_jamming, keeps_every_lost_bit_as_sticky) {
    // Bits at both ends: the low two fall out at once, while the top one remains in the
    // significand until the count reaches 64 and in the extra word until 128.
    const std::uint64_t sig = 0x8000000000000003u;
    // Counts on both sides of 64 and 128, where a plain shift of a 64-bit word by its full width
    // or more would be undefined. For 63, the significand keeps 1 and the low bits 3 move to 6 in
    // the extra word. From 128 on, only the sticky 1 is left, however large the count.
    const jam_case cases[] = {
        {0, sig, 0},     {1, sig >> 1, top}, {2, sig >> 2, 0xc000000000000000u},
        {63, 1, 6},      {64, 0, sig},       {65, 0, (sig >> 1) | 1},
        {127, 0, 1 | 1}, {128, 0, 1},        {5000, 0, 1},
    };
    for (const jam_case& c : cases) {
        // Built anew for each count, as the shift changes its argument in place.
        unpacked_value v{false, 10, sig, 0};
        shift_right_jamming(v, c.count);
        EXPECT_EQ(v.significand, c.significand) << c.count;
        EXPECT_EQ(v.extra, c.extra) << c.count;
        // The exponent rises by the count, so the value stays the same apart from the sticky bit.
        EXPECT_EQ(v.exponent, 10 + static_cast<std::int32_t>(c.count)) << c.count;
    }
    // The three low bits of top are zero, so nothing moves from the significand into the extra
    // word; the final 1 can only come from the extra bit that was shifted out.
    unpacked_value only_extra{false, 0, top, 1};
    shift_right_jamming(only_extra, 3);
    EXPECT_EQ(only_extra.extra, 1u) << "a lost extra bit must stay sticky";
}

} // namespace
