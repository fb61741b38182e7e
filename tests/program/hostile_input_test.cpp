// Whole runs of the built program under hostile conditions: standard
// streams closed, pointing at odd files or broken part-way through the
// dialogue, input far larger than any reply, bytes that are not text, and
// a terminal that is not there or goes away. Every run must end by itself,
// with the transcript and exit status stated, in bounded memory.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/decimal_text.h"
#include "tests/support/dialogue.h"
#include "tests/support/fault_report.h"
#include "tests/support/run_program.h"
#include "tests/support/table_case.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMBRISK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZEMBRISK_UNDER_ADDRESS_SANITIZER 1
#endif

namespace {

using table::PrintTo;

// The program, possibly behind an emulator: the words after the test
// framework's own options on the command line.
std::vector<std::string> program_command;

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;

// The program reads through a fixed block and keeps a bounded number of
// digits: no input makes it grow. 64 MiB of address space is ample for it,
// and its resident size may not grow by more than a few MiB over a plain
// run's, whatever it reads.
constexpr std::uint64_t address_space_limit = 64 * mebibyte;
// The stack a whole run fits in, whatever it reads: on DOS the program has
// no more within its one segment.
constexpr std::uint64_t small_stack_limit = std::uint64_t{64} * 1024;
constexpr long allowed_growth_kib = 8L * 1024;

// An emulator runs the program many times slower and owns its address
// space; a sanitizer reserves terabytes of shadow memory.
bool behind_an_emulator() {
    return program_command.size() > 1;
}

bool address_space_can_be_limited() {
#ifdef ZEMBRISK_UNDER_ADDRESS_SANITIZER
    return false;
#else
    return !behind_an_emulator();
#endif
}

struct hostile_case {
    std::string name;
    generated_input input;
    // What standard output received; for a pipe closed early or a terminal
    // that hung up, what was read from it before that.
    std::string output;
    std::string error;
    // The exit status, or 128 plus the signal that ended the run.
    int status;
    input_kind input_from = input_kind::pipe;
    output_kind output_to = output_kind::captured;
    error_kind error_to = error_kind::captured;
    // Whether the run starts with SIGPIPE or SIGHUP ignored, as under nohup.
    bool signals_ignored = false;
    // Whether the run has a stack of only 64 KiB (ulimit -s 64).
    bool small_stack = false;
};

using dialogue::banner;
using dialogue::both_questions;
using dialogue::cannot_write;
using dialogue::result;
using dialogue::size_question;

constexpr int killed_by_broken_pipe = 128 + SIGPIPE;
constexpr int killed_by_hang_up = 128 + SIGHUP;

const generated_input no_input = text_input("");
const generated_input plain_replies = text_input("900 12\n");
const std::string plain_result = both_questions + result("1.250000", "minutes");

std::vector<hostile_case> hostile_cases() {
    // The longest exact tie between two extended values, (2^65 - 1) *
    // 2^-16446: 11,515 significant digits, every one needed, decided by the
    // exact big-integer conversion. A denormal of extended precision, so
    // zero in single precision.
    const std::string longest_tie = exact_decimal(1, ~std::uint64_t{0}, -16446);
    return {
        // The deepest stack a run needs, with the whole decimal record, the
        // exact conversion's numbers and the input block on it.
        {.name = "longest_tie_in_a_64_kib_stack",
         .input = text_input(longest_tie + " 1\n"),
         .output = both_questions + result("0.000000", "seconds"),
         .error = "",
         .status = 0,
         .small_stack = true},

        // Standard input that gives nothing: both questions stay unanswered
        // and the estimate meets a not-a-number.
        {.name = "standard_input_closed",
         .input = no_input,
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3,
         .input_from = input_kind::closed},
        {.name = "standard_input_empty",
         .input = no_input,
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3,
         .input_from = input_kind::empty_device},
        // Reading a directory fails; a failed read is the end of the input.
        {.name = "standard_input_a_directory",
         .input = no_input,
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3,
         .input_from = input_kind::directory},

        // A gigabyte through a pipe, read a block at a time.
        {.name = "a_gigabyte_of_leading_zeros",
         .input = {"", "0", gibibyte, "900 12\n"},
         .output = plain_result,
         .error = "",
         .status = 0},
        // 10^(2^30) is far beyond the extended range: the conversion
        // overflows once the digits end.
        {.name = "a_gigabyte_of_digits",
         .input = {"1", "7", gibibyte, "\n12\n"},
         .output = banner + size_question,
         .error = fault_report("Overflow"),
         .status = 3},
        // 1 followed by a gigabyte of exponent zeros and a 3: 1000 bytes at
        // 1 CPS, 16.666... minutes, nearest single 16.66666603...
        {.name = "a_gigabyte_long_exponent",
         .input = {"1e", "0", gibibyte, "3 1\n"},
         .output = both_questions + result("16.666666", "minutes"),
         .error = "",
         .status = 0},

        // Bytes that are not text are not white space and begin no number.
        {.name = "nul_bytes_before_the_replies",
         .input = text_input(std::string("\0\0\0900 12\n", 10)),
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "nul_byte_ends_a_reply",
         .input = text_input(std::string("900 12\0\0\n", 9)),
         .output = plain_result,
         .error = "",
         .status = 0},
        {.name = "invalid_utf8_before_the_replies",
         .input = text_input("\xff\xfe\xc3\x28\xc0\xb9 900 12\n"),
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "invalid_utf8_after_the_replies",
         .input = text_input("900 12\xed\xa0\x80\xf8\x88\x80\x80\x80\n"),
         .output = plain_result,
         .error = "",
         .status = 0},

        // Replies that a line-based reader would have to hold whole.
        {.name = "a_megabyte_of_white_space",
         .input = {"", " \t\n\v\f\r", mebibyte / 6, "900 12\n"},
         .output = plain_result,
         .error = "",
         .status = 0},
        // 0.333... with a million digits is 1/3 to within far less than a
        // single's step; the nearest single is 0.3333333432674407958984375.
        {.name = "a_million_character_number",
         .input = {"0.", "3", 999'998, "\n1\n"},
         .output = both_questions + result("0.333333", "seconds"),
         .error = "",
         .status = 0},
        {.name = "a_million_character_number_beyond_the_range",
         .input = {"", "9", 1'000'000, "\n12\n"},
         .output = banner + size_question,
         .error = fault_report("Overflow"),
         .status = 3},
        // The first character already ends the read: nothing waits for the
        // rest of the line.
        {.name = "a_million_character_line_of_letters",
         .input = {"", "x", 1'000'000, "\n"},
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},

        // Standard output that cannot take the dialogue.
        {.name = "standard_output_closed",
         .input = plain_replies,
         .output = "",
         .error = cannot_write("Bad file descriptor"),
         .status = 1,
         .output_to = output_kind::closed},
        {.name = "standard_output_closed_and_a_fault",
         .input = text_input("100 0\n"),
         .output = "",
         .error = fault_report("Divide by 0"),
         .status = 3,
         .output_to = output_kind::closed},
        {.name = "standard_output_to_a_full_device",
         .input = plain_replies,
         .output = "",
         .error = cannot_write("No space left on device"),
         .status = 1,
         .output_to = output_kind::full_device},
        // The reader goes away while the program waits for the first reply.
        {.name = "pipe_closed_early",
         .input = plain_replies,
         .output = banner + size_question,
         .error = "",
         .status = killed_by_broken_pipe,
         .output_to = output_kind::pipe_closed_early},
        {.name = "pipe_closed_early_with_the_signal_ignored",
         .input = plain_replies,
         .output = banner + size_question,
         .error = cannot_write("Broken pipe"),
         .status = 1,
         .output_to = output_kind::pipe_closed_early,
         .signals_ignored = true},
        {.name = "pipe_closed_before_the_run",
         .input = plain_replies,
         .output = "",
         .error = "",
         .status = killed_by_broken_pipe,
         .output_to = output_kind::pipe_closed_at_start},

        // Standard error closed: a report has nowhere to go, and the exit
        // status alone tells what happened.
        {.name = "standard_error_closed",
         .input = plain_replies,
         .output = plain_result,
         .error = "",
         .status = 0,
         .error_to = error_kind::closed},
        {.name = "standard_error_closed_and_a_fault",
         .input = text_input("100 0\n"),
         .output = both_questions,
         .error = "",
         .status = 3,
         .error_to = error_kind::closed},
        {.name = "standard_error_closed_and_output_failing",
         .input = plain_replies,
         .output = "",
         .error = "",
         .status = 1,
         .output_to = output_kind::full_device,
         .error_to = error_kind::closed},
        {.name = "every_stream_closed",
         .input = no_input,
         .output = "",
         .error = "",
         .status = 3,
         .input_from = input_kind::closed,
         .output_to = output_kind::closed,
         .error_to = error_kind::closed},

        // Every run here is in a session of its own, with TERM set: there is
        // no terminal to clear, and the dialogue goes on without one.
        {.name = "no_controlling_terminal",
         .input = plain_replies,
         .output = plain_result,
         .error = "",
         .status = 0},
        // The terminal hangs up while the program waits for the first reply:
        // the hang-up signal ends the run, or, ignored, the input ends and
        // the unanswered questions end it with a fault.
        {.name = "terminal_hung_up",
         .input = no_input,
         .output = banner + size_question,
         .error = "",
         .status = killed_by_hang_up,
         .input_from = input_kind::terminal,
         .output_to = output_kind::terminal},
        {.name = "terminal_hung_up_with_the_signal_ignored",
         .input = no_input,
         .output = banner + size_question,
         .error = fault_report("Domain"),
         .status = 3,
         .input_from = input_kind::terminal,
         .output_to = output_kind::terminal,
         .signals_ignored = true},
    };
}

run_result run(const hostile_case& c) {
    run_request request;
    request.command = program_command;
    request.input = c.input;
    if (behind_an_emulator()) {
        // Far slower there; the outcome does not depend on the length.
        request.input.repeats = std::min(request.input.repeats, 64 * mebibyte);
    }
    request.input_from = c.input_from;
    request.output_to = c.output_to;
    request.error_to = c.error_to;
    // The program has asked its first question and waits for the reply;
    // only then does the reader go away.
    request.close_after = c.output_to == output_kind::terminal ? banner + size_question : c.output;
    // Set, so that the program does try to reach a terminal.
    request.term = "xterm";
    request.signals_ignored = c.signals_ignored;
    if (address_space_can_be_limited()) {
        request.address_space_limit = address_space_limit;
    }
    if (c.small_stack) {
        request.stack_limit = small_stack_limit;
    }
    run_result r = run_program(request);
    if (c.output_to == output_kind::terminal) {
        // Whatever the terminal showed before the banner (the clear) is the
        // terminal tests' business.
        const std::size_t banner_at = r.output.rfind(banner);
        if (banner_at != std::string::npos) {
            r.output.erase(0, banner_at);
        }
    }
    return r;
}

class hostile_input : public ::testing::TestWithParam<hostile_case> {};

// The resident size of a plain run, to measure the others against. The
// child starts as a copy of this test, so that much is in every figure.
long plain_run_peak_kib = 0;

TEST_P(hostile_input, ends_with_the_stated_outcome_in_bounded_memory) {
    ASSERT_FALSE(program_command.empty()) << "the program to run is the first argument";
    const hostile_case& c = GetParam();
    if (c.small_stack && !address_space_can_be_limited()) {
        // An emulator's own stack, or a sanitizer's, is under the limit too.
        GTEST_SKIP() << "the stack is not the program's alone here";
    }
    if (plain_run_peak_kib == 0) {
        hostile_case plain{.name = "plain",
                           .input = plain_replies,
                           .output = plain_result,
                           .error = "",
                           .status = 0};
        const run_result p = run(plain);
        ASSERT_EQ(p.failure, "");
        ASSERT_EQ(p.status, 0) << "a plain run";
        ASSERT_EQ(p.output, plain_result);
        plain_run_peak_kib = p.peak_resident_kib;
    }
    const run_result r = run(c);
    ASSERT_EQ(r.failure, "");
    RecordProperty("peak_resident_kib", std::to_string(r.peak_resident_kib));
    RecordProperty("plain_run_peak_resident_kib", std::to_string(plain_run_peak_kib));
    ASSERT_FALSE(r.hung) << "still running after the runner's time limit";
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.status, c.status);
    EXPECT_LE(r.peak_resident_kib, plain_run_peak_kib + allowed_growth_kib)
        << "a plain run peaks at " << plain_run_peak_kib << " KiB";
}

INSTANTIATE_TEST_SUITE_P(runs, hostile_input, ::testing::ValuesIn(hostile_cases()),
                         table::case_name);

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    program_command.assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
