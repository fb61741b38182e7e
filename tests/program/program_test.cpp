// Whole runs of the built program: standard input as each case gives it,
// standard output and standard error captured byte for byte, and the exit
// status. One table serves every platform.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dialogue.h"
#include "tests/support/fault_report.h"
#include "tests/support/run_program.h"
#include "tests/support/table_case.h"

namespace {

using table::PrintTo;

// The program, possibly behind an emulator: the words after the test
// framework's own options on the command line.
std::vector<std::string> program_command;

struct transcript {
    std::string name;
    std::string input;
    std::string output;
    // Every row says what it writes and how it ends; none writes an error
    // unless it says so.
    std::string error = {};
    int status;
    std::vector<std::string> arguments = {};
    output_kind output_to = output_kind::captured;
    input_kind input_from = input_kind::pipe;
    // TERM for the run; the run never has a controlling terminal.
    const char* term = nullptr;
    bool signals_ignored = false;
};

using dialogue::banner;
using dialogue::both_questions;
using dialogue::result;
using dialogue::size_question;

std::vector<transcript> transcripts() {
    return {
        // 900 / 12 = 75 seconds = 1.25 minutes.
        {.name = "example",
         .input = "900\n12\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0},
        // 625 seconds = 10.41666... minutes, nearest single 10.4166669845...
        {.name = "both_replies_on_one_line",
         .input = "625 1\n",
         .output = both_questions + result("10.416667", "minutes"),
         .status = 0},
        {.name = "empty_lines_before_each_reply",
         .input = "\n\n  \t\n900\n\n\n12\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0},
        // Lines ended as DOS and Windows end them.
        {.name = "carriage_return_line_feed_line_ends",
         .input = "900\r\n12\r\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0},
        // 600 / 60 = 10 seconds, a sixth of a minute.
        {.name = "exponent_reply",
         .input = "6e2 60\n",
         .output = both_questions + result("10.000000", "seconds"),
         .status = 0},
        {.name = "negative_size",
         .input = "-100\n10\n",
         .output = both_questions + result("-10.000000", "seconds"),
         .status = 0},
        {.name = "infinite_size",
         .input = "+INF 1\n",
         .output = both_questions + result("+INF", "hours"),
         .status = 0},
        {.name = "infinite_size_at_negative_rate",
         .input = "+INF -1\n",
         .output = both_questions + result("-INF", "seconds"),
         .status = 0},
        // The written exponent alone makes it infinite: no conversion fault.
        {.name = "exponent_beyond_the_extended_range",
         .input = "1e5000 1\n",
         .output = both_questions + result("+INF", "hours"),
         .status = 0},
        // 600 bytes in 300,000 characters, then 10 CPS: 60 seconds, 1 minute.
        {.name = "long_reply",
         .input = "600." + std::string(299996, '0') + " 10\n",
         .output = both_questions + result("1.000000", "minutes"),
         .status = 0},
        {.name = "long_run_of_leading_zeros",
         .input = std::string(300000, '0') + "900 12\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0},
        {.name = "arguments_are_ignored",
         .input = "900 12\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0,
         .arguments = {"--help"}},
        {.name = "no_terminal_to_clear",
         .input = "900 12\n",
         .output = both_questions + result("1.250000", "minutes"),
         .status = 0,
         .output_to = output_kind::captured,
         .input_from = input_kind::pipe,
         .term = "xterm"},

        // Unanswered questions: the run goes on and the estimate meets a
        // not-a-number.
        {.name = "garbage",
         .input = "abc\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "thousands_separator",
         .input = "1,000\n60\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "lower_case_infinity",
         .input = "+inf 1\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "infinity_without_sign",
         .input = "INF 1\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "not_a_number_reply",
         .input = "+NAN 1\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "end_of_input_at_the_first_question",
         .input = "",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "end_of_input_at_the_second_question",
         .input = "900\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "standard_input_closed",
         .input = "",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3,
         .output_to = output_kind::captured,
         .input_from = input_kind::closed},

        // Arithmetic faults.
        {.name = "zero_rate",
         .input = "100 0\n",
         .output = both_questions,
         .error = fault_report("Divide by 0"),
         .status = 3},
        {.name = "zero_by_zero",
         .input = "0 0\n",
         .output = both_questions,
         .error = fault_report("Domain"),
         .status = 3},
        {.name = "minutes_beyond_the_single_range",
         .input = "1e30 1e-20\n",
         .output = both_questions,
         .error = fault_report("Overflow"),
         .status = 3},
        // -1e38 minutes is below 1, and -6e38 seconds are beyond the range.
        {.name = "negative_seconds_beyond_the_single_range",
         .input = "-3e38 0.5\n",
         .output = both_questions,
         .error = fault_report("Overflow"),
         .status = 3},
        // Beyond the extended range with a small written exponent: the fault
        // comes while the reply is converted, before its line end.
        {.name = "reply_beyond_the_extended_range",
         .input = "2e4932\n12\n",
         .output = banner + size_question,
         .error = fault_report("Overflow"),
         .status = 3},

        // Standard output that cannot take the dialogue.
        {.name = "output_to_a_full_device",
         .input = "900 12\n",
         .output = "",
         .error = dialogue::cannot_write(failed_write_reason(output_kind::full_device)),
         .status = 1,
         .output_to = output_kind::full_device},
        {.name = "output_closed",
         .input = "900 12\n",
         .output = "",
         .error = dialogue::cannot_write(failed_write_reason(output_kind::closed)),
         .status = 1,
         .output_to = output_kind::closed},
        // With the signal ignored, a broken pipe is a failed write like any
        // other.
        {.name = "output_to_a_broken_pipe",
         .input = "900 12\n",
         .output = "",
         .error = dialogue::cannot_write(failed_write_reason(output_kind::pipe_closed_at_start)),
         .status = 1,
         .output_to = output_kind::pipe_closed_at_start,
         .input_from = input_kind::pipe,
         .term = nullptr,
         .signals_ignored = true},
        {.name = "output_to_a_closed_connection",
         .input = "900 12\n",
         .output = "",
         .error =
             dialogue::cannot_write(failed_write_reason(output_kind::connection_closed_at_start)),
         .status = 1,
         .output_to = output_kind::connection_closed_at_start,
         .input_from = input_kind::pipe,
         .term = nullptr,
         .signals_ignored = true},
        // A fault still ends the run as a fault.
        {.name = "fault_with_output_to_a_full_device",
         .input = "100 0\n",
         .output = "",
         .error = fault_report("Divide by 0"),
         .status = 3,
         .output_to = output_kind::full_device},
    };
}

run_request request_for(const transcript& t) {
    run_request request;
    request.command = program_command;
    request.command.insert(request.command.end(), t.arguments.begin(), t.arguments.end());
    request.input = text_input(t.input);
    request.input_from = t.input_from;
    request.output_to = t.output_to;
    request.term = t.term;
    request.signals_ignored = t.signals_ignored;
    return request;
}

class program : public ::testing::TestWithParam<transcript> {};

TEST_P(program, transcript_matches) {
    const transcript& t = GetParam();
    const run_request request = request_for(t);
    if (const char* reason = cannot_run_here(request)) {
        GTEST_SKIP() << reason;
    }
    ASSERT_FALSE(program_command.empty()) << "the program to run is the first argument";

    const run_result r = run_program(request);
    ASSERT_EQ(r.failure, "");
    // The same transcript on every platform, but for the line ends.
    EXPECT_EQ(r.output, with_platform_line_ends(t.output));
    EXPECT_EQ(r.error, with_platform_line_ends(t.error));
    EXPECT_EQ(r.status, t.status);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "an escape sequence on standard output";
}

INSTANTIATE_TEST_SUITE_P(runs, program, ::testing::ValuesIn(transcripts()), table::case_name);

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    program_command.assign(argv + 1, argv + argc);
    std::vector<run_request> requests;
    for (const transcript& t : transcripts()) {
        requests.push_back(request_for(t));
    }
    run_programs_ahead(requests);
    return RUN_ALL_TESTS();
}
