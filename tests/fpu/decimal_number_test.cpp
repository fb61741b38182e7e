/*
 * Checks the digit scanner that turns decimal text into a record of digits, point position and
 * written exponent. Text goes in through whole scans, through scans cut into pieces, or straight
 * through the functions that take integer, fraction and exponent digits, and the fields of the
 * record are then compared. The stored digits read as a fraction 0.ddd times ten to the point,
 * before the written exponent. Only a fixed number of digits is kept, so much of the code checks
 * what longer input does to the point, the dropped mark and the counters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fpu/decimal_number.h"
#include "fpu/extended.h"
#include "tests/support/decimal_text.h"

namespace {

constexpr std::size_t kept = decimal_kept_digits;

std::string stored_digits(const decimal_number& n) {
    std::string s;
    for (std::uint32_t i = 0; i < n.digit_count; ++i) {
        // The record holds digit values 0 to 9, not characters, and only the first digit_count
        // entries belong to the number.
        s += static_cast<char>('0' + n.digits[i]);
    }
    return s;
}

struct scan_case {
    const char* text;
    std::size_t consumed;
    bool negative;
    const char* digits;
    // Power of ten that scales the digits read as 0.ddd: 0.00125 stores 125 with point -2, since
    // 0.125 * 10^-2 is the value.
    std::int64_t point;
    // Counts leading zeros too, on both sides of the point: 0.00125 has 6 digits seen but 3
    // stored.
    std::uint64_t digits_seen;
    // The magnitude alone; the sign is kept apart, so e-3 gives 3 here and true in
    // exponent_negative.
    std::int64_t written_exponent;
    bool exponent_negative;
    std::uint64_t exponent_digits_seen;
};

TEST(decimal_number, keeps_significant_digits_and_the_point) {
    const scan_case cases[] = {
        {"123", 3, false, "123", 3, 3, 0, false, 0},
        {"000123.4500", 11, false, "1234500", 3, 10, 0, false, 0},
        {"0.00125", 7, false, "125", -2, 6, 0, false, 0},
        {".5", 2, false, "5", 0, 1, 0, false, 0},
        {"0.000", 5, false, "", -3, 4, 0, false, 0},
        {"100", 3, false, "100", 3, 3, 0, false, 0},
        {"-12.5e-3", 8, true, "125", 2, 3, 3, true, 1},
        {"+1e+0005", 8, false, "1", 1, 1, 5, false, 4},
        {"7E12x", 4, false, "7", 1, 1, 12, false, 2},
        {"12a", 2, false, "12", 2, 2, 0, false, 0},
        {"00.00e0", 7, false, "", -2, 4, 0, false, 1},
    };
    for (const scan_case& c : cases) {
        auto n = std::make_unique<decimal_number>();
        EXPECT_EQ(scan_decimal(*n, c.text), c.consumed) << c.text;
        EXPECT_EQ(n->negative, c.negative) << c.text;
        EXPECT_EQ(stored_digits(*n), c.digits) << c.text;
        EXPECT_EQ(n->point, c.point) << c.text;
        EXPECT_EQ(n->digits_seen, c.digits_seen) << c.text;
        EXPECT_FALSE(n->dropped_nonzero) << c.text;
        EXPECT_EQ(n->written_exponent, c.written_exponent) << c.text;
        EXPECT_EQ(n->exponent_negative, c.exponent_negative) << c.text;
        EXPECT_EQ(n->exponent_digits_seen, c.exponent_digits_seen) << c.text;
    }
}

TEST(decimal_number, integer_digits_beyond_the_kept_ones_move_the_point) {
    const std::string first = "1" + std::string(kept - 1, '2');
    auto n = scanned(first + std::string(500, '0'));
    EXPECT_EQ(n->digit_count, kept);
    // Each dropped integer digit is still a place of the number, so 500 of them raise the point by
    // 500 while the stored digits stay the same.
    EXPECT_EQ(n->point, static_cast<std::int64_t>(kept + 500));
    EXPECT_FALSE(n->dropped_nonzero) << "zeros dropped must not count as digits";
    EXPECT_EQ(n->digits[kept - 1], 2);

    n = scanned(first + std::string(500, '0') + "3" + std::string(20, '0'));
    // 500 zeros, the 3 and 20 more zeros are 521 dropped places, and the 3 among them sets the
    // mark.
    EXPECT_EQ(n->point, static_cast<std::int64_t>(kept + 521));
    EXPECT_TRUE(n->dropped_nonzero);
    EXPECT_EQ(n->digits_seen, kept + 521);
}

TEST(decimal_number, fraction_digits_beyond_the_kept_ones_only_leave_a_mark) {
    const std::string first = "0." + std::string(kept, '5');
    auto n = scanned(first + std::string(1000, '0'));
    EXPECT_EQ(n->digit_count, kept);
    EXPECT_EQ(n->point, 0);
    EXPECT_FALSE(n->dropped_nonzero);

    n = scanned(first + std::string(1000, '0') + "0001");
    EXPECT_EQ(n->point, 0);
    EXPECT_TRUE(n->dropped_nonzero);
    // The zero before the point, the kept fives and 1000 + 4 further digits.
    EXPECT_EQ(n->digits_seen, 1 + kept + 1004);
}

TEST(decimal_number, zeros_after_the_point_scale_the_value) {
    auto n = scanned("0." + std::string(100'000, '0') + "7e+5");
    EXPECT_EQ(stored_digits(*n), "7");
    EXPECT_EQ(n->point, -100'000);
    EXPECT_EQ(n->written_exponent, 5);
    // One zero before the point, 100,000 after it and the 7.
    EXPECT_EQ(n->digits_seen, 100'002u);
}

// Whatever way the text is cut into pieces, the record comes out the same.
TEST(decimal_number, pieces_give_the_same_record_as_the_whole) {
    const std::string texts[] = {
        "-000123.4500e-0012",
        std::string(40, '0') + "." + std::string(77, '0') + "12345678901234567890e99",
        "9" + std::string(kept + 100, '8') + "." + std::string(50, '0') + "1E-7",
        "1" + std::string(kept + 64, '0') + "." + std::string(333, '0') + "e" +
            std::string(1000, '0') + "4932",
        "0." + std::string(kept - 3, '4') + "000000000000000000000000000000000000000001",
        "5e" + std::string(200, '9'),
    };
    for (const std::string& text : texts) {
        const auto whole = scanned(text);
        // Sizes just below, at and just above 8 and 32 put the cuts on different offsets within a
        // word, and 1 makes a piece of each character.
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 8u, 9u, 31u, 32u, 33u, 1000u}) {
            auto parts = std::make_unique<decimal_number>();
            EXPECT_EQ(scan_decimal(*parts, text, piece), text.size());
            EXPECT_EQ(stored_digits(*parts), stored_digits(*whole)) << piece;
            EXPECT_EQ(parts->point, whole->point) << piece;
            EXPECT_EQ(parts->dropped_nonzero, whole->dropped_nonzero) << piece;
            EXPECT_EQ(parts->digits_seen, whole->digits_seen) << piece;
            EXPECT_EQ(parts->written_exponent, whole->written_exponent) << piece;
            EXPECT_EQ(parts->exponent_digits_seen, whole->exponent_digits_seen) << piece;
        }
    }
}

// Digits are taken eight bytes at a time past the kept ones; the first byte
// that is not a digit stops the run wherever it sits in a word, including
// the bytes just outside '0'..'9' and those with the high bit set.
TEST(decimal_number, runs_stop_at_the_first_non_digit_anywhere_in_a_word) {
    const char stoppers[] = {'/', ':', ' ', '.', 'e', '\0', '\x80', '\xb9', '\xba', '\xc6', '\xff'};
    // The kept places are filled first, so that the extra digits are the dropped ones.
    const std::string full(kept, '1');
    for (const char stop : stoppers) {
        for (std::size_t extra = 0; extra < 40; ++extra) {
            for (const char filler : {'0', '7'}) {
                std::string text = full + std::string(extra, filler);
                text += stop;
                // Digits after the stopper would be counted if the run went on past it.
                text += "99999999999999999999999999999999";
                auto n = std::make_unique<decimal_number>();
                decimal_start(*n, false);
                const char* end =
                    decimal_take_integer_digits(*n, text.data(), text.data() + text.size());
                ASSERT_EQ(static_cast<std::size_t>(end - text.data()), kept + extra)
                    << int{stop} << ' ' << extra;
                EXPECT_EQ(n->point, static_cast<std::int64_t>(kept + extra));
                EXPECT_EQ(n->dropped_nonzero, filler == '7' && extra > 0);

                decimal_start(*n, false);
                // With only zeros before the stopper no digit is stored, and each zero lowers the
                // point by one.
                const std::string fraction = std::string(extra, '0') + stop + "5";
                end = decimal_take_fraction_digits(*n, fraction.data(),
                                                   fraction.data() + fraction.size());
                ASSERT_EQ(static_cast<std::size_t>(end - fraction.data()), extra);
                EXPECT_EQ(n->point, -static_cast<std::int64_t>(extra));
                EXPECT_EQ(n->digit_count, 0u);

                // Thirty nines are more than 64 bits can hold, so the extra digits arrive when the
                // exponent has long been too large to add up.
                const std::string exponent =
                    std::string(30, '9') + std::string(extra, filler) + stop + "5";
                end = decimal_take_exponent_digits(*n, exponent.data(),
                                                   exponent.data() + exponent.size());
                ASSERT_EQ(static_cast<std::size_t>(end - exponent.data()), 30 + extra);
                EXPECT_EQ(n->exponent_digits_seen, 30 + extra);
            }
        }
    }
}

TEST(decimal_number, exponent_leading_zeros_count_for_nothing) {
    auto n = scanned("1e" + std::string(100'000, '0') + "5");
    EXPECT_EQ(n->written_exponent, 5);
    EXPECT_EQ(n->exponent_digits_seen, 100'001u);
    n = scanned("1e-" + std::string(77, '0') + "4933");
    EXPECT_EQ(n->written_exponent, 4933);
    EXPECT_TRUE(n->exponent_negative);
}

TEST(decimal_number, a_huge_exponent_saturates_and_stays_there) {
    const auto short_one = scanned("1e999999999999999999999999");
    const auto long_one = scanned("1e" + std::string(1'000'000, '9'));
    // Only a lower bound is set for the limit; what matters is that it lies far outside the range
    // of the format and that more nines give the same value.
    EXPECT_GE(short_one->written_exponent, std::int64_t{1'000'000'000'000'000});
    EXPECT_EQ(long_one->written_exponent, short_one->written_exponent);
    EXPECT_EQ(long_one->exponent_digits_seen, 1'000'000u);
    // Saturated, further digits of any kind change nothing.
    const auto other = scanned("1e99999999999999999999999912345");
    EXPECT_EQ(other->written_exponent, short_one->written_exponent);
}

// The counters of a record that has seen more digits than any memory can
// hold (set up directly) still never wrap.
TEST(decimal_number, counters_saturate_instead_of_wrapping) {
    const std::string digits(kept + 100, '3');
    auto n = std::make_unique<decimal_number>();
    decimal_start(*n, false);
    // Fills the kept places, so the later digits are dropped and act on the point and the counters
    // alone.
    decimal_take_integer_digits(*n, digits.data(), digits.data() + kept);
    n->point = INT64_MAX - 5;
    n->digits_seen = UINT64_MAX - 3;
    // kept + 100 more digits would carry both counters past their ends, which are 5 and 3 away.
    decimal_take_integer_digits(*n, digits.data(), digits.data() + digits.size());
    EXPECT_GT(n->point, std::int64_t{1} << 60);
    EXPECT_EQ(n->digits_seen, UINT64_MAX);
    EXPECT_TRUE(extended_is_infinity(decimal_to_extended(*n)));

    decimal_start(*n, false);
    n->point = INT64_MIN + 5;
    const std::string zeros(100, '0');
    decimal_take_fraction_digits(*n, zeros.data(), zeros.data() + zeros.size());
    EXPECT_LT(n->point, -(std::int64_t{1} << 60));
    // Non-zero digits are needed here: without them the result would be zero whatever the point
    // says.
    decimal_take_fraction_digits(*n, digits.data(), digits.data() + 10);
    EXPECT_TRUE(extended_is_zero(decimal_to_extended(*n)));

    n->exponent_digits_seen = UINT64_MAX - 1;
    decimal_take_exponent_digits(*n, digits.data(), digits.data() + 10);
    EXPECT_EQ(n->exponent_digits_seen, UINT64_MAX);
}

TEST(decimal_number, start_forgets_the_number_before) {
    // Chosen to leave marks in the fields checked below: sign, full store, dropped digits, and an
    // exponent with its sign.
    auto n = scanned("-9" + std::string(kept + 10, '9') + "e-77");
    scan_decimal(*n, "5");
    EXPECT_FALSE(n->negative);
    EXPECT_EQ(stored_digits(*n), "5");
    EXPECT_EQ(n->point, 1);
    EXPECT_FALSE(n->dropped_nonzero);
    EXPECT_EQ(n->digits_seen, 1u);
    EXPECT_EQ(n->written_exponent, 0);
    EXPECT_FALSE(n->exponent_negative);
    EXPECT_EQ(n->exponent_digits_seen, 0u);
}

} // namespace
