/*
 * Checks the incremental decimal reader: which bytes it takes as part of a number, what it records
 * of them and what value comes out. Text is fed whole or in pieces; decimal_feed returns a pointer
 * to the first byte it did not take, and a return short of the end means the number is over for
 * good. The reader therefore has to carry its place in the number from one call to the next, and
 * several tests compare cut readings with uncut ones. Later tests push long runs, the point and
 * the exponent to their limits, and check value and flags together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fpu/decimal_reader.h"
#include "fpu/extended.h"
#include "fpu/fpu_status.h"
#include "tests/support/decimal_reading.h"
#include "tests/support/fpu_fixture.h"

namespace {

constexpr std::size_t kept = decimal_kept_digits;

std::string stored_digits(const decimal_reader& r) {
    std::string s;
    for (std::uint32_t i = 0; i < r.digit_count; ++i) {
        s += static_cast<char>('0' + r.digits[i]);
    }
    return s;
}

struct read_case {
    const char* text;
    // Counts the sign, the point and the marker as well as digits; the byte at this index is the
    // first one refused, if there is one.
    std::size_t taken;
    bool negative;
    // True once a digit has been taken: a lone point or sign is consumed without making a number.
    bool number;
    const char* digits;
    std::int64_t point;
    // Magnitude only, and 0 when no digit follows the marker, as in 5e-x, where exponent_negative
    // is true all the same.
    std::int64_t written_exponent;
    bool exponent_negative;
};

// Where the number stops, and what it keeps of what it took.
const read_case read_cases[] = {
    {"123", 3, false, true, "123", 3, 0, false},
    {"000123.4500", 11, false, true, "1234500", 3, 0, false},
    {"0.00125", 7, false, true, "125", -2, 0, false},
    {".5", 2, false, true, "5", 0, 0, false},
    {"0.000", 5, false, true, "", -3, 0, false},
    {"100", 3, false, true, "100", 3, 0, false},
    {"-12.5e-3", 8, true, true, "125", 2, 3, true},
    {"+1e+0005", 8, false, true, "1", 1, 5, false},
    {"7E12x", 4, false, true, "7", 1, 12, false},
    {"12a", 2, false, true, "12", 2, 0, false},
    {"00.00e0", 7, false, true, "", -2, 0, false},
    {"1.e2", 4, false, true, "1", 1, 2, false},
    {"1.5.5", 3, false, true, "15", 1, 0, false},
    {"2e3.5", 3, false, true, "2", 1, 3, false},
    {"2e3e3", 3, false, true, "2", 1, 3, false},
    // A marker, and its sign, with no digit after them are still taken.
    {"5e", 2, false, true, "5", 1, 0, false},
    {"5E+", 3, false, true, "5", 1, 0, false},
    {"5e-x", 3, false, true, "5", 1, 0, true},
    {"5e+-3", 3, false, true, "5", 1, 0, false},
    {"5e 3", 2, false, true, "5", 1, 0, false},
    // A point is taken before any digit, a marker only after one.
    {".", 1, false, false, "", 0, 0, false},
    {"..5", 1, false, false, "", 0, 0, false},
    {".e5", 1, false, false, "", 0, 0, false},
    {"e5", 0, false, false, "", 0, 0, false},
    {"-x", 1, true, false, "", 0, 0, false},
    {"", 0, false, false, "", 0, 0, false},
};

void expect_read(const read_case& c, std::size_t piece) {
    auto r = std::make_unique<decimal_reader>();
    EXPECT_EQ(feed_decimal(*r, c.text, piece), c.taken) << c.text << " in pieces of " << piece;
    EXPECT_EQ(r->negative, c.negative) << c.text;
    EXPECT_EQ(decimal_value(*r).has_value(), c.number) << c.text << " in pieces of " << piece;
    EXPECT_EQ(stored_digits(*r), c.digits) << c.text << " in pieces of " << piece;
    EXPECT_EQ(r->point, c.point) << c.text << " in pieces of " << piece;
    EXPECT_FALSE(r->dropped_nonzero) << c.text;
    EXPECT_EQ(r->written_exponent, c.written_exponent) << c.text << " in pieces of " << piece;
    EXPECT_EQ(r->exponent_negative, c.exponent_negative) << c.text << " in pieces of " << piece;
}

TEST(decimal_reader, takes_the_grammar_and_stops_where_it_ends) {
    for (const read_case& c : read_cases) {
        // SIZE_MAX gives the text in one piece. Pieces of one byte put a cut between a marker, its
        // sign and its first digit, so these states must outlive a call.
        for (const std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            expect_read(c, piece);
        }
    }
}

// Once stopped, in any part of the number, the reader takes nothing more,
// whatever comes.
TEST(decimal_reader, a_stopped_reader_takes_nothing_more) {
    // The final x stops the reader in a different state each time: among integer, fraction or
    // exponent digits, after the exponent's sign, after a bare point, and before anything was
    // taken.
    for (const std::string_view text : {"12x", "1.5x", "1e5x", "1e-x", ".x", "x"}) {
        auto r = std::make_unique<decimal_reader>();
        const std::size_t taken = feed_decimal(*r, text);
        ASSERT_EQ(taken, text.size() - 1) << text;
        const std::string digits = stored_digits(*r);
        const std::int64_t point = r->point;
        const std::int64_t exponent = r->written_exponent;
        for (const std::string_view rest : {"123", ".5", "e5", "+", "x"}) {
            // A refused piece returns its own start, even for 123, which a running reader would
            // take as more digits.
            EXPECT_EQ(decimal_feed(*r, rest.data(), rest.data() + rest.size()), rest.data())
                << text << " then " << rest;
        }
        EXPECT_EQ(stored_digits(*r), digits) << text;
        EXPECT_EQ(r->point, point) << text;
        EXPECT_EQ(r->written_exponent, exponent) << text;
    }
}

TEST(decimal_reader, integer_digits_beyond_the_kept_ones_move_the_point) {
    const std::string first = "1" + std::string(kept - 1, '2');
    auto r = read_decimal(first + std::string(500, '0'));
    EXPECT_EQ(r->digit_count, kept);
    EXPECT_EQ(r->point, static_cast<std::int64_t>(kept + 500));
    EXPECT_FALSE(r->dropped_nonzero) << "zeros dropped must not count as digits";
    EXPECT_EQ(r->digits[kept - 1], 2);

    r = read_decimal(first + std::string(500, '0') + "3" + std::string(20, '0'));
    EXPECT_EQ(r->point, static_cast<std::int64_t>(kept + 521));
    EXPECT_TRUE(r->dropped_nonzero);
}

TEST(decimal_reader, fraction_digits_beyond_the_kept_ones_only_leave_a_mark) {
    const std::string first = "0." + std::string(kept, '5');
    auto r = read_decimal(first + std::string(1000, '0'));
    EXPECT_EQ(r->digit_count, kept);
    EXPECT_EQ(r->point, 0);
    EXPECT_FALSE(r->dropped_nonzero);

    r = read_decimal(first + std::string(1000, '0') + "0001");
    EXPECT_EQ(r->point, 0);
    EXPECT_TRUE(r->dropped_nonzero);
}

TEST(decimal_reader, zeros_after_the_point_scale_the_value) {
    const std::string text = "0." + std::string(100'000, '0') + "7e+5";
    auto r = std::make_unique<decimal_reader>();
    EXPECT_EQ(feed_decimal(*r, text), text.size());
    EXPECT_EQ(stored_digits(*r), "7");
    // Zeros between the point and the first non-zero digit are not stored; each lowers the point
    // by one, so no room is used up by them.
    EXPECT_EQ(r->point, -100'000);
    EXPECT_EQ(r->written_exponent, 5);
}

// Wherever the text is cut into pieces, the reader comes out the same and
// stops at the same byte.
TEST(decimal_reader, pieces_give_the_same_reading_as_the_whole) {
    const std::string texts[] = {
        "-000123.4500e-0012x",
        std::string(40, '0') + "." + std::string(77, '0') + "12345678901234567890e99",
        "9" + std::string(kept + 100, '8') + "." + std::string(50, '0') + "1E-7.",
        "1" + std::string(kept + 64, '0') + "." + std::string(333, '0') + "e" +
            std::string(1000, '0') + "4932",
        "0." + std::string(kept - 3, '4') + "000000000000000000000000000000000000000001e",
        "5e" + std::string(200, '9') + "+",
        "7.e-",
        ".e",
    };
    for (const std::string& text : texts) {
        auto whole = std::make_unique<decimal_reader>();
        const std::size_t taken = feed_decimal(*whole, text);
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 8u, 9u, 31u, 32u, 33u, 1000u}) {
            auto parts = std::make_unique<decimal_reader>();
            // Several of the texts end in a byte that must be refused, so the count also shows
            // that a cut does not move the stopping place.
            EXPECT_EQ(feed_decimal(*parts, text, piece), taken) << piece;
            EXPECT_EQ(stored_digits(*parts), stored_digits(*whole)) << piece;
            EXPECT_EQ(parts->point, whole->point) << piece;
            EXPECT_EQ(parts->dropped_nonzero, whole->dropped_nonzero) << piece;
            EXPECT_EQ(parts->written_exponent, whole->written_exponent) << piece;
            EXPECT_EQ(parts->exponent_negative, whole->exponent_negative) << piece;
            EXPECT_EQ(parts->any_digit, whole->any_digit) << piece;
        }
    }
}

// A piece of the reader's own: the text cut once at `cut`.
std::size_t feed_in_two(decimal_reader& r, std::string_view text, std::size_t cut) {
    // The sign is given here as an argument, so the text must begin after it.
    decimal_start(r, false);
    const char* stop = decimal_feed(r, text.data(), text.data() + cut);
    // A stop short of the cut ends the number, and the second piece must then not be fed: its
    // bytes do not follow the last one taken.
    if (stop != text.data() + cut) {
        return static_cast<std::size_t>(stop - text.data());
    }
    stop = decimal_feed(r, stop, text.data() + text.size());
    return static_cast<std::size_t>(stop - text.data());
}

TEST(decimal_reader, one_cut_anywhere_changes_nothing) {
    for (const read_case& c : read_cases) {
        const std::string_view text = c.text;
        // These rows begin with a sign, which feed_in_two has no step for.
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            continue;
        }
        // Both ends are included, so an empty first or second piece is tried too and must leave
        // the reader as it was.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            auto r = std::make_unique<decimal_reader>();
            EXPECT_EQ(feed_in_two(*r, text, cut), c.taken) << c.text << " cut at " << cut;
            EXPECT_EQ(stored_digits(*r), c.digits) << c.text << " cut at " << cut;
            EXPECT_EQ(r->point, c.point) << c.text << " cut at " << cut;
            EXPECT_EQ(r->written_exponent, c.written_exponent) << c.text << " cut at " << cut;
            EXPECT_EQ(r->exponent_negative, c.exponent_negative) << c.text << " cut at " << cut;
            // any_digit has to agree with whether decimal_value gives a number, which the same
            // column checks in expect_read.
            EXPECT_EQ(r->any_digit, c.number) << c.text << " cut at " << cut;
        }
    }
}

// Past the kept ones, digits are taken in blocks; the first byte that is
// not a digit stops the run wherever it sits in a block, including the bytes
// just outside '0'..'9', those that differ from a digit in one bit only, and
// those with the high bit set.
std::vector<std::size_t> run_lengths() {
    std::vector<std::size_t> lengths;
    // Every length up to 139 moves the stopper through each offset of a block of up to 64 bytes,
    // twice over.
    for (std::size_t extra = 0; extra < 140; ++extra) {
        lengths.push_back(extra);
    }
    for (const std::size_t extra :
         {1023u, 1024u, 1025u, 1087u, 1088u, 1089u, 2047u, 2048u, 3001u}) {
        lengths.push_back(extra);
    }
    return lengths;
}

TEST(decimal_reader, runs_stop_at_the_first_non_digit_anywhere_in_a_block) {
    // 0xb0 and 0xb9 are '0' and '9' with the high bit set; 'p' is 0x70 and the last one 0x10, each
    // one bit away from '0', 0x30. The point and the marker are left out because the reader would
    // take them and go on.
    const char stoppers[] = {'/',    ':',    ' ',    '\0',   '\x80', '\xb0',
                             '\xb9', '\xba', '\xc6', '\xff', 'p',    '\x10'};
    const std::string full(kept, '1');
    for (const char stop : stoppers) {
        for (const std::size_t extra : run_lengths()) {
            for (const char filler : {'0', '7'}) {
                std::string integer = full + std::string(extra, filler);
                integer += stop;
                integer += "99999999999999999999999999999999";
                auto r = std::make_unique<decimal_reader>();
                // feed_decimal starts the reader afresh, so the one object serves all three texts.
                // The nines behind the stopper would show up in the count if the run went on.
                ASSERT_EQ(feed_decimal(*r, integer), kept + extra) << int{stop} << ' ' << extra;
                EXPECT_EQ(r->point, static_cast<std::int64_t>(kept + extra));
                EXPECT_EQ(r->dropped_nonzero, filler == '7' && extra > 0);

                std::string fraction = "." + std::string(extra, '0') + stop + "5";
                // The 1 is the point itself; the zeros after it move the point but fill no place
                // in the store.
                ASSERT_EQ(feed_decimal(*r, fraction), 1 + extra);
                EXPECT_EQ(r->point, -static_cast<std::int64_t>(extra));
                EXPECT_EQ(r->digit_count, 0u);

                std::string exponent = "1e" + std::string(30, '9') + std::string(extra, filler);
                exponent += stop;
                exponent += "5";
                // 32 is the 1, the marker and the thirty nines. These alone bring the exponent to
                // its limit, and neither zeros nor sevens after them may change it.
                ASSERT_EQ(feed_decimal(*r, exponent), 32 + extra);
                EXPECT_EQ(r->written_exponent, decimal_exponent_limit);
            }
        }
    }
}

// One non-zero digit among dropped zeros is noted wherever it sits in a
// block, and zeros alone never are.
TEST(decimal_reader, one_dropped_non_zero_digit_is_seen_anywhere_in_a_block) {
    const std::string full = "0." + std::string(kept, '4');
    for (const std::size_t length : {64u, 100u, 1024u, 1100u, 2048u, 3000u}) {
        auto r = read_decimal(full + std::string(length, '0'));
        EXPECT_FALSE(r->dropped_nonzero) << length;
        // Tries each position in the first 70 and in the last stretch of under 70, where runs
        // begin and end; between them steps of 61 hit varying offsets with far fewer readings.
        for (std::size_t at = 0; at < length; at += at < 70 || length - at < 70 ? 1 : 61) {
            std::string dropped(length, '0');
            // '1' differs from '0' in its lowest bit alone, the smallest difference there is; '9'
            // differs in two.
            dropped[at] = at % 2 == 0 ? '1' : '9';
            r = read_decimal(full + dropped);
            EXPECT_TRUE(r->dropped_nonzero) << length << " at " << at;
            EXPECT_EQ(r->digit_count, kept);
        }
    }
}

TEST(decimal_reader, exponent_leading_zeros_count_for_nothing) {
    auto r = read_decimal("1e" + std::string(100'000, '0') + "5");
    EXPECT_EQ(r->written_exponent, 5);
    r = read_decimal("1e-" + std::string(77, '0') + "4933");
    EXPECT_EQ(r->written_exponent, 4933);
    EXPECT_TRUE(r->exponent_negative);
}

TEST(decimal_reader, a_huge_exponent_saturates_and_stays_there) {
    const auto short_one = read_decimal("1e999999999999999999999999");
    const auto long_one = read_decimal("1e" + std::string(1'000'000, '9'));
    // 24 nines and a million nines end on the same limit, so the length of the exponent cannot
    // wrap it.
    EXPECT_EQ(short_one->written_exponent, decimal_exponent_limit);
    EXPECT_EQ(long_one->written_exponent, decimal_exponent_limit);
    // Saturated, further digits of any kind change nothing.
    const auto other = read_decimal("1e99999999999999999999999912345");
    EXPECT_EQ(other->written_exponent, decimal_exponent_limit);
}

// A point that has moved nearly to its limit (set up directly: no memory
// holds that many digits) saturates there instead of wrapping, either way.
TEST(decimal_reader, the_point_saturates_instead_of_wrapping) {
    const std::string digits(kept + 100, '3');
    auto r = std::make_unique<decimal_reader>();
    decimal_start(*r, false);
    // Fills the store, so the digits fed next are dropped and only move the point.
    decimal_feed(*r, digits.data(), digits.data() + kept);
    // Five places are left; the next call brings kept + 100 digits, so the point must stop at the
    // limit.
    r->point = decimal_point_limit - 5;
    decimal_feed(*r, digits.data(), digits.data() + digits.size());
    EXPECT_EQ(r->point, decimal_point_limit);
    r->written_exponent = decimal_exponent_limit;
    EXPECT_TRUE(extended_is_infinity(decimal_to_extended(*r)));

    decimal_start(*r, false);
    const std::string zeros = "." + std::string(100, '0');
    // The point is fed alone first, so that the reader is among fraction digits when its position
    // is overwritten; zeros there move it down.
    decimal_feed(*r, zeros.data(), zeros.data() + 1);
    r->point = -decimal_point_limit + 5;
    decimal_feed(*r, zeros.data() + 1, zeros.data() + zeros.size());
    EXPECT_EQ(r->point, -decimal_point_limit);
    // Threes give the number a non-zero digit, so the zero below comes from the scale and not from
    // empty digits.
    decimal_feed(*r, digits.data(), digits.data() + 10);
    r->written_exponent = decimal_exponent_limit;
    r->exponent_negative = true;
    EXPECT_TRUE(extended_is_zero(decimal_to_extended(*r)));
}

TEST(decimal_reader, start_forgets_the_number_before) {
    auto r = read_decimal("-9" + std::string(kept + 10, '9') + "e-77");
    feed_decimal(*r, "5");
    EXPECT_FALSE(r->negative);
    EXPECT_EQ(stored_digits(*r), "5");
    EXPECT_EQ(r->point, 1);
    EXPECT_FALSE(r->dropped_nonzero);
    EXPECT_EQ(r->written_exponent, 0);
    EXPECT_FALSE(r->exponent_negative);
}

struct value_case {
    std::string text;
    // Empty when the text holds no number, which is a different answer from zero.
    std::optional<extended> value;
    unsigned flags;
};

class decimal_value_test : public fpu_test {};

// Beyond the largest decimal exponent of the range the written exponent
// decides alone, with no flag; up to it the digits do, and may overflow.
TEST_F(decimal_value_test, a_written_exponent_beyond_the_range_decides_alone) {
    const extended infinity = extended_infinity(false);
    const extended minus_infinity = extended_infinity(true);
    // The first exponent past the range. 0.001 with it is already infinity, because the digits,
    // which would scale it down, are not consulted; 2e4932 overflows from its digits and so raises
    // flags.
    const std::string beyond = std::to_string(extended_max_decimal_exponent + 1);
    const value_case cases[] = {
        {"1e" + beyond, infinity, 0},
        {"0.001e" + beyond, infinity, 0},
        {"-1e" + beyond, minus_infinity, 0},
        {"1e-" + beyond, extended_zero(false), 0},
        {"-123e-" + beyond, extended_zero(true), 0},
        {std::string(5000, '7') + "e-" + beyond, extended_zero(false), 0},
        {"1e" + std::string(1000, '9'), infinity, 0},
        {"2e4932", infinity, overflowed},
        {"-2e4932", minus_infinity, overflowed},
        {"1e4932", make_extended(false, 0x7ffe, 0xd72cb2a95c7ef6cdu), inexact},
        // Digits that are all zero give zero whatever the exponent.
        {"0e99999", extended_zero(false), 0},
        {"-0.000e5000", extended_zero(true), 0},
        {std::string(20'000, '0') + "e-999999", extended_zero(false), 0},
        // No digit, no number.
        {".e5", std::nullopt, 0},
        {"+", std::nullopt, 0},
    };
    for (const value_case& c : cases) {
        fpu_clear_flags();
        // Reading happens after the flags are cleared, so anything raised while taking the text
        // would be seen as well.
        const std::optional<extended> got = decimal_value(*read_decimal(c.text));
        // Ends the test on a mismatch, since the next step reads both values.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text.substr(0, 40);
        if (got) {
            EXPECT_TRUE(bits_and_flags_match(*got, *c.value, c.flags)) << c.text.substr(0, 40);
        } else {
            EXPECT_EQ(fpu_flags(), c.flags) << c.text.substr(0, 40);
        }
    }
}

} // namespace
