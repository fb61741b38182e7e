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
    std::string error;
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
        {"example", "900\n12\n", both_questions + result("1.250000", "minutes"), "", 0},
        // 625 seconds = 10.41666... minutes, nearest single 10.4166669845...
        {"both_replies_on_one_line", "625 1\n", both_questions + result("10.416667", "minutes"), "",
         0},
        {"empty_lines_before_each_reply", "\n\n  \t\n900\n\n\n12\n",
         both_questions + result("1.250000", "minutes"), "", 0},
        // Lines ended as DOS and Windows end them.
        {"carriage_return_line_feed_line_ends", "900\r\n12\r\n",
         both_questions + result("1.250000", "minutes"), "", 0},
        // 600 / 60 = 10 seconds, a sixth of a minute.
        {"exponent_reply", "6e2 60\n", both_questions + result("10.000000", "seconds"), "", 0},
        {"negative_size", "-100\n10\n", both_questions + result("-10.000000", "seconds"), "", 0},
        {"infinite_size", "+INF 1\n", both_questions + result("+INF", "hours"), "", 0},
        {"infinite_size_at_negative_rate", "+INF -1\n", both_questions + result("-INF", "seconds"),
         "", 0},
        // The written exponent alone makes it infinite: no conversion fault.
        {"exponent_beyond_the_extended_range", "1e5000 1\n",
         both_questions + result("+INF", "hours"), "", 0},
        // 600 bytes in 300,000 characters, then 10 CPS: 60 seconds, 1 minute.
        {"long_reply", "600." + std::string(299996, '0') + " 10\n",
         both_questions + result("1.000000", "minutes"), "", 0},
        {"long_run_of_leading_zeros", std::string(300000, '0') + "900 12\n",
         both_questions + result("1.250000", "minutes"), "", 0},
        {"arguments_are_ignored",
         "900 12\n",
         both_questions + result("1.250000", "minutes"),
         "",
         0,
         {"--help"}},
        {"no_terminal_to_clear",
         "900 12\n",
         both_questions + result("1.250000", "minutes"),
         "",
         0,
         {},
         output_kind::captured,
         input_kind::pipe,
         "xterm"},

        // Unanswered questions: the run goes on and the estimate meets a
        // not-a-number.
        {"garbage", "abc\n", both_questions, fault_report("Domain"), 3},
        {"thousands_separator", "1,000\n60\n", both_questions, fault_report("Domain"), 3},
        {"lower_case_infinity", "+inf 1\n", both_questions, fault_report("Domain"), 3},
        {"infinity_without_sign", "INF 1\n", both_questions, fault_report("Domain"), 3},
        {"not_a_number_reply", "+NAN 1\n", both_questions, fault_report("Domain"), 3},
        {"end_of_input_at_the_first_question", "", both_questions, fault_report("Domain"), 3},
        {"end_of_input_at_the_second_question", "900\n", both_questions, fault_report("Domain"), 3},
        {"standard_input_closed",
         "",
         both_questions,
         fault_report("Domain"),
         3,
         {},
         output_kind::captured,
         input_kind::closed},

        // Arithmetic faults.
        {"zero_rate", "100 0\n", both_questions, fault_report("Divide by 0"), 3},
        {"zero_by_zero", "0 0\n", both_questions, fault_report("Domain"), 3},
        {"minutes_beyond_the_single_range", "1e30 1e-20\n", both_questions,
         fault_report("Overflow"), 3},
        // -1e38 minutes is below 1, and -6e38 seconds are beyond the range.
        {"negative_seconds_beyond_the_single_range", "-3e38 0.5\n", both_questions,
         fault_report("Overflow"), 3},
        // Beyond the extended range with a small written exponent: the fault
        // comes while the reply is converted, before its line end.
        {"reply_beyond_the_extended_range", "2e4932\n12\n", banner + size_question,
         fault_report("Overflow"), 3},

        // Standard output that cannot take the dialogue.
        {"output_to_a_full_device",
         "900 12\n",
         "",
         dialogue::cannot_write(failed_write_reason(output_kind::full_device)),
         1,
         {},
         output_kind::full_device},
        {"output_closed",
         "900 12\n",
         "",
         dialogue::cannot_write(failed_write_reason(output_kind::closed)),
         1,
         {},
         output_kind::closed},
        // With the signal ignored, a broken pipe is a failed write like any
        // other.
        {"output_to_a_broken_pipe",
         "900 12\n",
         "",
         dialogue::cannot_write(failed_write_reason(output_kind::pipe_closed_at_start)),
         1,
         {},
         output_kind::pipe_closed_at_start,
         input_kind::pipe,
         nullptr,
         true},
        {"output_to_a_closed_connection",
         "900 12\n",
         "",
         dialogue::cannot_write(failed_write_reason(output_kind::connection_closed_at_start)),
         1,
         {},
         output_kind::connection_closed_at_start,
         input_kind::pipe,
         nullptr,
         true},
        // A fault still ends the run as a fault.
        {"fault_with_output_to_a_full_device",
         "100 0\n",
         "",
         fault_report("Divide by 0"),
         3,
         {},
         output_kind::full_device},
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
