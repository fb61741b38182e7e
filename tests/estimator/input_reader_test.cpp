#include "estimator/input_reader.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "estimator/reply_scanner.h"
#include "fpu/fpu_status.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/text_source.h"
#include "tests/support/unread_rest.h"

#if !defined(_WIN32)
#include <unistd.h>

#include "console/console.h"
#endif

namespace {

TEST(input_reader, asks_for_whole_blocks_and_keeps_every_byte_in_order) {
    std::string text;
    for (std::size_t i = 0; i < 200000; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    serve_text(text, text.size());
    auto input = std::make_unique<input_reader>();
    input_open(*input, read_text_source);

    EXPECT_EQ(drain(*input), text);
    // 200000 bytes fill whole blocks and part of one more (the platform
    // sets the block's size); one more read finds the end.
    static_assert(200000 % standard_input_block_size != 0);
    const std::size_t blocks = 200000 / standard_input_block_size + 1;
    EXPECT_EQ(text_source.reads, blocks + 1);
    EXPECT_EQ(text_source.smallest_capacity, standard_input_block_size);
}

TEST(input_reader, reads_only_when_the_block_is_used_up) {
    serve_text("12 34\n", 3);
    auto input = std::make_unique<input_reader>();
    input_open(*input, read_text_source);
    EXPECT_EQ(text_source.reads, 0u);

    EXPECT_EQ(input_peek(*input), '1');
    EXPECT_EQ(input_peek(*input), '1');
    EXPECT_EQ(text_source.reads, 1u);
    input_skip(*input);
    input_skip(*input);
    EXPECT_EQ(input_peek(*input), ' ');
    EXPECT_EQ(text_source.reads, 1u);
    input_skip(*input);
    EXPECT_EQ(input_peek(*input), '3');
    EXPECT_EQ(text_source.reads, 2u);
}

TEST(input_reader, the_end_of_the_input_is_final) {
    serve_text("ab", 64);
    auto input = std::make_unique<input_reader>();
    input_open(*input, read_text_source);
    EXPECT_EQ(drain(*input), "ab");
    EXPECT_EQ(input_peek(*input), -1);
    EXPECT_FALSE(input_available(*input));
    // A terminal can deliver more after its end-of-file key; the run has
    // taken the end as its answer by then and does not wait again.
    text_source.text += "cd";
    EXPECT_EQ(input_peek(*input), -1);
    EXPECT_EQ(text_source.reads_after_end, 1u);
}

#if !defined(_WIN32)

// Standard input replaced by a pipe for the length of one test.
class standard_input_pipe : public fpu_test {
  protected:
    void SetUp() override {
        fpu_test::SetUp();
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        saved_ = ::dup(STDIN_FILENO);
        ASSERT_GE(saved_, 0);
        ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
        ::close(ends[0]);
        writer_ = ends[1];
    }
    void TearDown() override {
        if (writer_ >= 0) {
            ::close(writer_);
        }
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
        fpu_test::TearDown();
    }
    void send(const std::string& text) {
        ASSERT_EQ(::write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void close_writer() {
        ::close(writer_);
        writer_ = -1;
    }

  private:
    int saved_ = -1;
    int writer_ = -1;
};

std::uint32_t bits(std::optional<single> value) {
    return value ? value->bits : 0xdeadbeefu;
}

// The writer keeps the pipe open, as a user at a terminal would who has
// typed one line: a reader that wanted more than the line before answering
// would wait here for ever.
TEST_F(standard_input_pipe, a_complete_line_is_answered_without_waiting_for_more) {
    auto input = std::make_unique<input_reader>();
    input_open(*input, read_standard_input);

    send("625\n");
    EXPECT_EQ(bits(scan_reply(*input)), 0x441c4000u);
    EXPECT_EQ(input_peek(*input), '\n');

    send("  1,5\n");
    EXPECT_EQ(bits(scan_reply(*input)), 0x3f800000u);
    EXPECT_EQ(input_peek(*input), ',');

    close_writer();
    EXPECT_FALSE(scan_reply(*input).has_value());
    EXPECT_EQ(drain(*input), ",5\n");
}

TEST_F(standard_input_pipe, a_closed_standard_input_reads_as_its_end) {
    close_writer();
    ::close(STDIN_FILENO);
    auto input = std::make_unique<input_reader>();
    input_open(*input, read_standard_input);
    EXPECT_EQ(input_peek(*input), -1);
}

#endif

} // namespace
