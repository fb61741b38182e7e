// For the C library's name.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/x87_reference.h"

// The reference is the C library's strtold. glibc's rounds correctly and
// raises the right flags; mingw-w64's does neither (just below some
// midpoints it is off by a factor of 2^63, and tiny results leave the
// underflow flag clear), so elsewhere there is nothing to compare with.
#if defined(ZEMBRISK_HAVE_X87_REFERENCE) && defined(__GLIBC__)

#include <cstdint>
#include <random>
#include <string>

#include "fpu/decimal_reader.h"
#include "fpu/fpu_status.h"
#include "tests/support/decimal_reading.h"
#include "tests/support/decimal_text.h"
#include "tests/support/fpu_fixture.h"

namespace {

class decimal_differential_test : public fpu_test {
  protected:
    // Counts the conditions met, so that each test can show it reached them.
    unsigned seen = 0;
    long compared = 0;

    ::testing::AssertionResult agrees(const std::string& text) {
        feed_decimal(*reader, text);
        fpu_clear_flags();
        const extended ours = decimal_to_extended(*reader);
        const unsigned flags = fpu_flags();
        const x87_conversion host = x87_strtold(text.c_str());
        const extended host_value = from_host(host.value);
        ++compared;
        seen |= flags;
        if (!(ours == host_value)) {
            return ::testing::AssertionFailure()
                   << std::hex << "ours " << ours.sign_exponent << ':' << ours.significand
                   << " host " << host_value.sign_exponent << ':' << host_value.significand
                   << " for " << text.substr(0, 200) << (text.size() > 200 ? "..." : "");
        }
        if (flags != host.flags) {
            return ::testing::AssertionFailure() << "flags " << flags << " but the host's "
                                                 << host.flags << " for " << text.substr(0, 200);
        }
        const bool out_of_range = (flags & (flag_overflow | flag_underflow)) != 0;
        if (out_of_range != host.range_error) {
            return ::testing::AssertionFailure()
                   << "flags " << flags << " but errno range " << host.range_error << " for "
                   << text.substr(0, 200);
        }
        return ::testing::AssertionSuccess();
    }

    std::mt19937_64 random{0xdec1'3a1u};
    std::unique_ptr<decimal_reader> reader = std::make_unique<decimal_reader>();

    // Every bound is a count of digits or a small range, so the draw fits a
    // std::size_t on 32-bit hosts too, and every host draws the same cases.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(random() % bound); }
    char digit() { return static_cast<char>('0' + below(10)); }

    // `count` random digits (the first non-zero), a point somewhere, and an
    // exponent that puts the value in the decade `decade`.
    std::string random_number(std::size_t count, std::int64_t decade) {
        std::string text;
        if (below(2) == 0) {
            text += '-';
        }
        const std::size_t integer_digits = below(count + 1);
        const std::size_t leading_zeros = below(4) == 0 ? below(5) : 0;
        std::string digits(leading_zeros, '0');
        digits += static_cast<char>('1' + below(9));
        for (std::size_t i = 1; i < count; ++i) {
            digits += digit();
        }
        // Trailing zeros often, so that exact values and ties come up.
        if (below(4) == 0) {
            digits.append(below(30), '0');
        }
        const std::size_t point = leading_zeros + integer_digits;
        text += digits.substr(0, point);
        if (point < digits.size() || below(2) == 0) {
            text += '.';
            text += digits.substr(std::min(point, digits.size()));
        }
        const std::int64_t exponent = decade - static_cast<std::int64_t>(integer_digits);
        text += below(2) == 0 ? 'e' : 'E';
        text += std::to_string(exponent);
        return text;
    }

    std::int64_t any_decade() { return -4955 + static_cast<std::int64_t>(below(4955 + 4937)); }
};

TEST_F(decimal_differential_test, short_numbers_over_the_whole_range) {
    for (int i = 0; i < 250'000; ++i) {
        const std::size_t count = 1 + below(40);
        // Half near 1, where the exact paths and the bounds all meet.
        const std::int64_t decade =
            below(2) == 0 ? any_decade() : -30 + static_cast<std::int64_t>(below(60));
        ASSERT_TRUE(agrees(random_number(count, decade)));
    }
    EXPECT_EQ(seen, unsigned{flag_overflow | flag_underflow | flag_inexact});
}

TEST_F(decimal_differential_test, short_numbers_at_the_edges_of_the_range) {
    for (int i = 0; i < 40'000; ++i) {
        const std::size_t count = 1 + below(30);
        const std::int64_t decade = i % 2 == 0 ? 4930 + static_cast<std::int64_t>(below(6))
                                               : -4953 + static_cast<std::int64_t>(below(25));
        ASSERT_TRUE(agrees(random_number(count, decade)));
    }
    EXPECT_EQ(seen, unsigned{flag_overflow | flag_underflow | flag_inexact});
}

TEST_F(decimal_differential_test, thousands_of_digits) {
    for (int i = 0; i < 400; ++i) {
        const std::size_t count = 1000 + below(12'000);
        const std::int64_t decade =
            i % 4 == 0 ? -4951 + static_cast<std::int64_t>(below(20)) : any_decade();
        ASSERT_TRUE(agrees(random_number(count, decade)));
    }
}

// Midpoints between neighbouring extended values, exactly and a hair to
// either side: (2 * significand + 1) * 2^(exponent - 64).
class decimal_midpoints_test : public decimal_differential_test {
  protected:
    void check_midpoint(std::uint64_t significand, int exponent) {
        const std::uint64_t low = (significand << 1) | 1u;
        const std::uint64_t high = significand >> 63;
        const std::string exact = exact_decimal(high, low, exponent - 64);
        const std::size_t depth = 1 + below(below(256) == 0 ? 20'000 : 30);
        const std::string sign = below(2) == 0 ? "-" : "";
        ASSERT_TRUE(agrees(sign + exact));
        ASSERT_TRUE(agrees(sign + nudged_up(exact, depth)));
        ASSERT_TRUE(agrees(sign + nudged_down(exact, depth)));
    }

    std::uint64_t normal_significand() {
        switch (below(4)) {
        case 0:
            return ~std::uint64_t{0};
        case 1:
            return (std::uint64_t{1} << 63) | (random() >> (1 + below(63)));
        default:
            return (std::uint64_t{1} << 63) | random();
        }
    }
};

TEST_F(decimal_midpoints_test, near_one) {
    for (int i = 0; i < 20'000; ++i) {
        check_midpoint(normal_significand(), -200 + static_cast<int>(below(400)));
    }
    EXPECT_EQ(seen, unsigned{flag_inexact});
}

TEST_F(decimal_midpoints_test, over_the_whole_range) {
    for (int i = 0; i < 150; ++i) {
        check_midpoint(normal_significand(), -16382 + static_cast<int>(below(16382 + 16384)));
    }
}

TEST_F(decimal_midpoints_test, at_the_overflow_boundary) {
    for (int i = 0; i < 40; ++i) {
        check_midpoint(~std::uint64_t{0} - below(i < 20 ? 1 : 1000), 16383);
    }
    EXPECT_EQ(seen, unsigned{flag_overflow | flag_inexact});
}

TEST_F(decimal_midpoints_test, among_the_denormals) {
    for (int i = 0; i < 36; ++i) {
        const std::uint64_t significand =
            i < 10 ? static_cast<std::uint64_t>(i) : random() >> below(64);
        check_midpoint(significand, -16382);
    }
    // The smallest normals, their midpoints the longest of all.
    for (int i = 0; i < 12; ++i) {
        check_midpoint(~std::uint64_t{0} - below(8), -16382 + static_cast<int>(below(2)));
    }
    EXPECT_EQ(seen, unsigned{flag_underflow | flag_inexact});
}

} // namespace

#else

TEST(decimal_differential, needs_an_x87_host_and_glibc) {
    GTEST_SKIP() << "no 64-bit-significand long double with a correctly rounding strtold "
                    "on this host";
}

#endif
