/*
 * Exercises the multi-limb integer arithmetic on numbers whose bits are known in advance. A test
 * builds an operand from a small value with multiplications and shifts, then reads it back through
 * its bit length and through 64-bit windows taken at chosen bit positions. The windows may start
 * below bit zero or past the top, and both edges are checked, as is the largest size the decimal
 * conversion asks for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "fpu/internal/big_integer.h"
#include "tests/support/fpu_fixture.h"

// Expected values were worked out with Python's unbounded integers.

namespace {

class big_integer_test : public ::testing::Test {
  protected:
    std::unique_ptr<big_integer> a = std::make_unique<big_integer>();
    std::unique_ptr<big_integer> b = std::make_unique<big_integer>();
};

TEST(multiply_wide, gives_the_full_128_bit_product) {
    const u128 square = multiply_wide(ones, ones); // 2^128 - 2^65 + 1
    EXPECT_EQ(square.high, 0xfffffffffffffffeu);
    EXPECT_EQ(square.low, 1u);
    const u128 p = multiply_wide(0x0123456789abcdefu, 0xfedcba9876543210u);
    EXPECT_EQ(p.high, 0x0121fa00ad77d742u);
    EXPECT_EQ(p.low, 0x2236d88fe5618cf0u);
}

TEST_F(big_integer_test, power_of_five_has_its_known_bits) {
    big_set(*a, 1);
    big_multiply_power_of_five(*a, 100);
    EXPECT_EQ(big_bit_length(*a), 233u);
    EXPECT_EQ(big_bits_at(*a, 0), 0xcaab24308a82e8f1u);
    EXPECT_EQ(big_bits_at(*a, 64), 0xbf38ace408e211a7u);
    EXPECT_EQ(big_bits_at(*a, 128), 0x37ceb0b2784c4ce0u);
    // 169 is 233 - 64, so this window holds the top 64 bits and its highest bit is set; the one at
    // 233 starts just past the number and reads zero.
    EXPECT_EQ(big_bits_at(*a, 169), 0x924d692ca61be758u);
    EXPECT_EQ(big_bits_at(*a, 233), 0u);
}

TEST_F(big_integer_test, multiply_add_builds_a_decimal_number) {
    // 10^30 + 7, nine digits at a time as the conversion does.
    big_set(*a, 0);
    // 0 * 10 + 1 gives 1, three factors of 10^9 make it 10^27, and the last step gives 10^27 *
    // 1000 + 7.
    big_multiply_add(*a, 10, 1);
    for (int i = 0; i < 3; ++i) {
        big_multiply_add(*a, 1'000'000'000u, 0);
    }
    big_multiply_add(*a, 1000, 7);
    EXPECT_EQ(big_bits_at(*a, 0), 0x4674edea40000007u);
    EXPECT_EQ(big_bits_at(*a, 64), 0xc9f2c9cd0u);
    EXPECT_EQ(big_bit_length(*a), 100u);
}

TEST_F(big_integer_test, shifts_move_bits_across_limbs) {
    big_set(*a, 1);
    big_multiply_power_of_five(*a, 100);
    big_set(*b, 1);
    big_multiply_power_of_five(*b, 100);
    for (const std::uint32_t count : {1u, 31u, 32u, 37u, 64u, 95u, 200u}) {
        big_shift_left(*a, count);
        EXPECT_EQ(big_bit_length(*a), 233u + count) << count;
        EXPECT_EQ(big_bits_at(*a, count), 0xcaab24308a82e8f1u) << count;
        // 5^100 is odd, so after the shift its lowest set bit sits exactly at count: nothing lies
        // below count, and something lies below count + 1.
        EXPECT_FALSE(big_any_bit_below(*a, count)) << count;
        EXPECT_TRUE(big_any_bit_below(*a, count + 1)) << count;
        big_shift_right(*a, count);
        EXPECT_EQ(big_compare(*a, *b), 0) << count;
    }
    // Shifting right drops the low bits for good.
    big_shift_right(*a, 229);
    EXPECT_EQ(big_bits_at(*a, 0), 0x9u); // the top four bits of 5^100: 1001
    big_shift_right(*a, 4);
    EXPECT_TRUE(big_is_zero(*a));
}

TEST_F(big_integer_test, subtract_borrows_through_every_limb) {
    big_set(*a, 1);
    big_shift_left(*a, 256);
    big_set(*b, 1);
    // The 1 has to be borrowed from bit 256, the only one set, which turns the 256 bits below it
    // into ones and shortens the number by a bit.
    big_subtract(*a, *b); // 2^256 - 1
    EXPECT_EQ(big_bit_length(*a), 256u);
    for (int low = 0; low < 256; low += 64) {
        EXPECT_EQ(big_bits_at(*a, low), ones) << low;
    }
    // A difference with fewer limbs than either operand.
    big_set(*b, 1);
    big_shift_left(*b, 256);
    big_set(*a, 1);
    big_shift_left(*a, 256);
    big_multiply_add(*a, 1, 5);
    // 2^256 + 5 minus 2^256 leaves 5, or 101 in binary, so the length has to drop to 3 and must
    // not keep the operands' size.
    big_subtract(*a, *b);
    EXPECT_EQ(big_bit_length(*a), 3u);
    EXPECT_EQ(big_bits_at(*a, 0), 5u);
    big_set(*b, 5);
    big_subtract(*a, *b);
    EXPECT_TRUE(big_is_zero(*a));
    EXPECT_EQ(big_bit_length(*a), 0u);
}

TEST_F(big_integer_test, compare_looks_at_length_then_at_the_highest_difference) {
    big_set(*a, 1);
    big_shift_left(*a, 100); // 2^100
    big_set(*b, ones);
    EXPECT_GT(big_compare(*a, *b), 0);
    EXPECT_LT(big_compare(*b, *a), 0);
    big_set(*b, 1);
    big_shift_left(*b, 100);
    EXPECT_EQ(big_compare(*a, *b), 0);
    big_multiply_add(*b, 1, 1); // differs only in the lowest limb
    EXPECT_LT(big_compare(*a, *b), 0);
    big_set(*a, 0);
    big_set(*b, 0);
    EXPECT_EQ(big_compare(*a, *b), 0);
}

TEST_F(big_integer_test, bits_at_reads_below_zero_as_zeros) {
    big_set(*a, 8);
    // A window from -3 sees the number moved up three places, 8 * 8 = 64; from -60 the set bit 3
    // lands on bit 63, the last one inside.
    EXPECT_EQ(big_bits_at(*a, -3), 64u);
    EXPECT_EQ(big_bits_at(*a, -64), 0u);
    EXPECT_EQ(big_bits_at(*a, -60), top);
    EXPECT_EQ(big_bits_at(*a, -61), 0u); // bit 3 lies just past the window
    big_set(*a, 1);
    big_shift_left(*a, 100);
    big_multiply_add(*a, 1, std::uint32_t{1} << 8); // 2^100 + 2^8
    EXPECT_FALSE(big_any_bit_below(*a, 8));
    EXPECT_TRUE(big_any_bit_below(*a, 9));
    EXPECT_FALSE(big_any_bit_below(*a, 0));
    EXPECT_FALSE(big_any_bit_below(*a, -5));
    EXPECT_EQ(big_bits_at(*a, 40), std::uint64_t{1} << 60);
}

// The largest number the conversion builds: the divisor 5^16467, shifted
// by the quotient's bits; it must fit whole.
TEST_F(big_integer_test, holds_the_largest_power_the_conversion_needs) {
    big_set(*a, 1);
    big_multiply_power_of_five(*a, 16467);
    EXPECT_EQ(big_bit_length(*a), 38236u);
    EXPECT_EQ(big_bits_at(*a, 38236 - 64), 0x9202f3c763ba1232u);
    EXPECT_EQ(big_bits_at(*a, 0), 0x9f3217ec131bf43du);
    // The 66 quotient bits bring the number to 38302 bits; both ends are read again to show that
    // the shift lost nothing at either.
    big_shift_left(*a, 66);
    EXPECT_EQ(big_bit_length(*a), 38236u + 66u);
    EXPECT_EQ(big_bits_at(*a, 38236 + 66 - 64), 0x9202f3c763ba1232u);
    EXPECT_EQ(big_bits_at(*a, 66), 0x9f3217ec131bf43du);
}

} // namespace
