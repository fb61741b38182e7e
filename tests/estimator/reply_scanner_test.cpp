#include "estimator/reply_scanner.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "fpu/fpu_status.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/table_case.h"
#include "tests/support/text_source.h"
#include "tests/support/unread_rest.h"

namespace {

using table::PrintTo;

// What one reply converts to: the bits of the single, or nothing at all.
using outcome = std::optional<std::uint32_t>;
constexpr outcome nothing = std::nullopt;

struct reply_case {
    std::string name;
    std::string input;
    // One entry per reply read, in order.
    std::vector<outcome> replies;
    // What is left for whoever reads next.
    std::string unread;
};

// Expected bits worked out by exact rational rounding (round to nearest
// even, or truncation between 2^127 and 2^128), independently of the
// program's own conversion.
std::vector<reply_case> reply_cases() {
    return {
        // Plain numbers, and where each stops.
        {"integer", "900", {0x44610000u}, ""},
        {"integer_then_line_end", "12\n", {0x41400000u}, "\n"},
        {"white_space_of_every_kind_first", " \t\n\v\f\r 12", {0x41400000u}, ""},
        {"empty_lines_do_not_end_the_read", "\n\n   \n7x", {0x40e00000u}, "x"},
        {"negative", "-5", {0xc0a00000u}, ""},
        {"explicit_plus", "+5", {0x40a00000u}, ""},
        {"negative_zero_keeps_its_sign", "-0", {0x80000000u}, ""},
        {"fraction", "0.25", {0x3e800000u}, ""},
        {"fraction_without_integer_digits", ".25", {0x3e800000u}, ""},
        {"sign_then_point", "+.5", {0x3f000000u}, ""},
        {"point_without_fraction_digits", "5.", {0x40a00000u}, ""},
        {"point_then_exponent", "5.e1", {0x42480000u}, ""},
        {"inexact_fraction", "0.1", {0x3dcccccdu}, ""},
        {"exponent", "6e2", {0x44160000u}, ""},
        {"capital_exponent_with_plus", "2E+3", {0x44fa0000u}, ""},
        {"negative_exponent", "-75e-2", {0xbf400000u}, ""},
        {"second_point_stops", "1.5.5", {0x3fc00000u}, ".5"},
        {"point_in_exponent_stops", "2e3.5", {0x44fa0000u}, ".5"},
        {"hexadecimal_is_not_read", "0x10", {0x00000000u}, "x10"},
        // An exponent marker with no digits is taken, and the number stands
        // without it.
        {"exponent_marker_at_end", "2e", {0x40000000u}, ""},
        {"exponent_sign_at_end", "2e-", {0x40000000u}, ""},
        {"exponent_marker_then_other", "2ex", {0x40000000u}, "x"},
        {"exponent_sign_then_other", "2e+x", {0x40000000u}, "x"},
        {"exponent_marker_then_blank", "2e 3", {0x40000000u, 0x40400000u}, ""},
        // Not a number: what could start one is taken, the rest stays.
        {"empty_input", "", {nothing}, ""},
        {"only_white_space", " \n\t ", {nothing}, ""},
        {"letters", "abc\n", {nothing, nothing}, "abc\n"},
        {"lone_plus", "+", {nothing}, ""},
        {"lone_minus_then_blank", "- 5", {nothing}, " 5"},
        {"two_signs", "+-3", {nothing}, "-3"},
        {"lone_point", ".", {nothing}, ""},
        {"point_then_exponent_without_digits", ".e5", {nothing}, "e5"},
        {"sign_point_then_letter", "-.x", {nothing}, "x"},
        {"exponent_without_mantissa", "e5", {nothing}, "e5"},
        // The words after a sign, in capitals only.
        {"plus_infinity", "+INF", {0x7f800000u}, ""},
        {"minus_infinity", "-INF\n", {0xff800000u}, "\n"},
        {"infinity_word_ends_after_three_letters", "+INFINITY", {0x7f800000u}, "INITY"},
        {"plus_nan", "+NAN", {0x7fc00000u}, ""},
        {"minus_nan", "-NAN", {0xffc00000u}, ""},
        {"infinity_without_sign", "INF", {nothing}, "INF"},
        {"nan_without_sign", "NAN", {nothing}, "NAN"},
        {"lower_case_infinity", "+inf", {nothing}, "inf"},
        {"mixed_case_infinity", "+Inf", {nothing}, "nf"},
        {"infinity_broken_off", "+INX", {nothing}, "X"},
        {"infinity_cut_short_by_the_end", "-IN", {nothing}, ""},
        {"nan_broken_off", "-NA5", {nothing}, "5"},
        // Replies that follow one another.
        {"two_numbers_on_one_line", "625 1\n", {0x441c4000u, 0x3f800000u}, "\n"},
        {"thousands_separator", "1,000\n5\n", {0x3f800000u, nothing, nothing}, ",000\n5\n"},
        {"failed_reply_leaves_the_same_text", "?12", {nothing, nothing}, "?12"},
        {"end_of_input_after_one_number", "900\n", {0x44610000u, nothing}, ""},
        // Magnitudes at the ends of the single range.
        {"written_exponent_beyond_the_range_gives_infinity", "1e5000", {0x7f800000u}, ""},
        {"negative_reply_with_huge_exponent", "-0.001e5000", {0xff800000u}, ""},
        {"huge_negative_exponent_gives_zero", "-1e-5000", {0x80000000u}, ""},
        {"zero_digits_with_huge_exponent", "0e99999", {0x00000000u}, ""},
        {"just_below_two_to_the_128_truncates", "3.4028234e38", {0x7f7ffffeu}, ""},
        {"at_or_above_two_to_the_128", "1e39", {0x7f800000u}, ""},
        {"below_the_smallest_single", "1e-50", {0x00000000u}, ""},
        // Runs of digits far longer than a block of input.
        {"long_fraction", "0." + std::string(200000, '3') + " 9", {0x3eaaaaabu, 0x41100000u}, ""},
        {"long_run_of_zeros_after_the_point",
         "1" + std::string(30, '0') + "." + std::string(100000, '0'),
         {0x7149f2cau},
         ""},
        {"long_run_of_leading_zeros", std::string(100000, '0') + "900x", {0x44610000u}, "x"},
        {"leading_fraction_zeros", "0." + std::string(40, '0') + "1", {0x00001be0u}, ""},
        {"long_exponent", "1e" + std::string(70000, '0') + "3;", {0x447a0000u}, ";"},
    };
}

std::string describe(const outcome& o) {
    if (!o) {
        return "nothing";
    }
    char text[16];
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        text[i] = hex[(*o >> (28 - 4 * i)) & 0xfu];
    }
    return "0x" + std::string(text, 8);
}

outcome as_outcome(const std::optional<single>& value) {
    if (!value) {
        return nothing;
    }
    return value->bits;
}

class reply_scanner_test : public fpu_table_test<reply_case> {};

TEST_P(reply_scanner_test, converts_and_leaves_the_rest_unread) {
    const reply_case& c = GetParam();
    // The whole text at once, and in pieces small enough to split every
    // number, word and exponent somewhere.
    for (const std::size_t chunk : {standard_input_block_size, std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE("pieces of at most " + std::to_string(chunk) + " bytes");
        serve_text(c.input, chunk);
        auto input = std::make_unique<input_reader>();
        input_open(*input, read_text_source);
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            EXPECT_EQ(describe(as_outcome(scan_reply(*input))), describe(c.replies[i]))
                << "reply " << i + 1;
        }
        EXPECT_EQ(drain(*input), c.unread);
    }
}

INSTANTIATE_TEST_SUITE_P(replies, reply_scanner_test, ::testing::ValuesIn(reply_cases()),
                         table::case_name);

} // namespace
