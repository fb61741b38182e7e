/*
 * Checks that the text builder cuts off what does not fit, formats decimals with padding, and ends
 * its text with a NUL, all without writing past its room. Two table-driven suites cover appending
 * and decimals, while single tests cover termination. Where the bound matters, the builder gets
 * only the front part of a larger marked buffer, and the bytes behind it are compared afterwards.
 */
#include "text/text_builder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/table_case.h"

namespace {

// A builder's room within a larger buffer whose bytes past the room must
// stay as they were.
struct guarded_buffer {
    // No text appended in these tests contains this character, so a stray write, even of a NUL,
    // shows as a change.
    static constexpr char untouched = '#';
    char bytes[32] = {};
    std::size_t room;

    explicit guarded_buffer(std::size_t room_) : room(room_) {
        for (char& c : bytes) {
            c = untouched;
        }
    }
    // The builder points into this object, so the buffer must outlive it, and `room` must not
    // exceed the 32 bytes.
    text_builder builder() { return {bytes, bytes, bytes + room}; }
    bool past_the_room_untouched() const {
        for (std::size_t i = room; i < sizeof bytes; ++i) {
            if (bytes[i] != untouched) {
                return false;
            }
        }
        return true;
    }
};

struct append_case {
    const char* name;
    std::size_t room;
    std::string_view expected;
};

using table::PrintTo;

// Every kind of append, in one sequence: a text, a character, a number
// padded with zeros, a number as it is.
std::string_view append_all(text_builder& text) {
    // The pieces take 2, 1, 5, 1 and 7 characters, 16 in all; the expected texts in the table are
    // prefixes of this sequence.
    text_append(text, "t=");
    text_append(text, '-');
    text_append_decimal(text, 42, 5);
    text_append(text, ' ');
    text_append_decimal(text, 1234567);
    return text_written(text);
}

class text_append_test : public testing::TestWithParam<append_case> {};

TEST_P(text_append_test, writes_what_fits_and_nothing_past_the_room) {
    const append_case& c = GetParam();
    guarded_buffer buffer(c.room);
    text_builder text = buffer.builder();
    EXPECT_EQ(append_all(text), c.expected);
    EXPECT_EQ(text_room(text), c.room - c.expected.size());
    EXPECT_TRUE(buffer.past_the_room_untouched());
}

// With room 12, nine characters precede the last number, leaving space for 123; with room 5, three
// precede the padding, so two zeros fit and 42 is lost.
INSTANTIATE_TEST_SUITE_P(rooms, text_append_test,
                         testing::Values(append_case{"room_to_spare", 24, "t=-00042 1234567"},
                                         append_case{"exactly_the_room", 16, "t=-00042 1234567"},
                                         // A number cut short keeps its leading digits.
                                         append_case{"cut_in_the_last_number", 12, "t=-00042 123"},
                                         append_case{"cut_in_the_padding", 5, "t=-00"},
                                         append_case{"cut_in_the_first_text", 1, "t"},
                                         append_case{"no_room", 0, ""}),
                         table::case_name);

struct decimal_case {
    const char* name;
    std::uint64_t n;
    int at_least;
    std::string_view expected;
};

class text_append_decimal_test : public testing::TestWithParam<decimal_case> {};

TEST_P(text_append_decimal_test, writes_the_digits_most_significant_first) {
    const decimal_case& c = GetParam();
    char bytes[32];
    text_builder text = text_builder_on(bytes);
    text_append_decimal(text, c.n, c.at_least);
    EXPECT_EQ(text_written(text), c.expected);
}

// Zero still yields one digit, `at_least` never shortens a number, and the largest value needs 20
// digits.
INSTANTIATE_TEST_SUITE_P(
    numbers, text_append_decimal_test,
    testing::Values(decimal_case{"zero", 0, 1, "0"}, decimal_case{"zero_padded", 0, 6, "000000"},
                    decimal_case{"padding_shorter_than_the_number", 1250000, 6, "1250000"},
                    decimal_case{"one_digit_padded", 7, 6, "000007"},
                    decimal_case{"largest", UINT64_MAX, 1, "18446744073709551615"}),
    table::case_name);

TEST(text_terminated, ends_the_text_after_its_last_character) {
    char bytes[8];
    text_builder text = text_builder_on(bytes);
    text_append(text, "Error ");
    EXPECT_STREQ(text_terminated(text), "Error ");
}

// Six places first hold "Extend"; the NUL then replaces the d.
TEST(text_terminated, gives_a_full_buffer_s_last_place_to_the_end) {
    guarded_buffer buffer(6);
    text_builder text = buffer.builder();
    text_append(text, "Extended");
    EXPECT_STREQ(text_terminated(text), "Exten");
    EXPECT_TRUE(buffer.past_the_room_untouched());
}

// With no room there is no place even for the NUL, so the empty text must come from outside the
// buffer.
TEST(text_terminated, gives_an_empty_text_for_no_room) {
    guarded_buffer buffer(0);
    text_builder text = buffer.builder();
    EXPECT_STREQ(text_terminated(text), "");
    EXPECT_TRUE(buffer.past_the_room_untouched());
}

} // namespace
