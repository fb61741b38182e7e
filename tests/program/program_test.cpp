// Whole runs of the built program: standard input as each case gives it,
// standard output and standard error captured byte for byte, and the exit
// status. One table serves every platform.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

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
    input_kind input_from = input_kind::text;
    // TERM for the run; the run never has a controlling terminal.
    const char* term = nullptr;
};

const std::string blanks(25, ' ');
const std::string banner = "\n" + blanks + "Zembrisk v1.10\n\n" + blanks +
                           "File transfer time estimator\n\n" + blanks +
                           "Free to copy and share\n\n\n\n";
const std::string size_question = "Enter File Size in Bytes: ";
const std::string cps_question = "Enter Approximate CPS: ";
// Everything the dialogue writes before the estimate.
const std::string both_questions = banner + size_question + "\n" + cps_question + "\n";

std::string result(const std::string& value, const std::string& unit) {
    return "Transfer will take approximately " + value + " " + unit + ".\n";
}

std::string fault(const std::string& name) {
    return "Floating point error: " + name + ".\nAbnormal program termination\n";
}

const std::string cannot_write = "zembrisk: cannot write to standard output: ";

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
         input_kind::text,
         "xterm"},

        // Unanswered questions: the run goes on and the estimate meets a
        // not-a-number.
        {"garbage", "abc\n", both_questions, fault("Domain"), 3},
        {"thousands_separator", "1,000\n60\n", both_questions, fault("Domain"), 3},
        {"lower_case_infinity", "+inf 1\n", both_questions, fault("Domain"), 3},
        {"infinity_without_sign", "INF 1\n", both_questions, fault("Domain"), 3},
        {"not_a_number_reply", "+NAN 1\n", both_questions, fault("Domain"), 3},
        {"end_of_input_at_the_first_question", "", both_questions, fault("Domain"), 3},
        {"end_of_input_at_the_second_question", "900\n", both_questions, fault("Domain"), 3},
        {"standard_input_closed",
         "",
         both_questions,
         fault("Domain"),
         3,
         {},
         output_kind::captured,
         input_kind::closed},

        // Arithmetic faults.
        {"zero_rate", "100 0\n", both_questions, fault("Divide by 0"), 3},
        {"zero_by_zero", "0 0\n", both_questions, fault("Domain"), 3},
        {"minutes_beyond_the_single_range", "1e30 1e-20\n", both_questions, fault("Overflow"), 3},
        // -1e38 minutes is below 1, and -6e38 seconds are beyond the range.
        {"negative_seconds_beyond_the_single_range", "-3e38 0.5\n", both_questions,
         fault("Overflow"), 3},
        // Beyond the extended range with a small written exponent: the fault
        // comes while the reply is converted, before its line end.
        {"reply_beyond_the_extended_range", "2e4932\n12\n", banner + size_question,
         fault("Overflow"), 3},

        // Standard output that cannot take the dialogue.
        {"output_to_a_full_device",
         "900 12\n",
         "",
         cannot_write + "No space left on device\n",
         1,
         {},
         output_kind::full_device},
        {"output_closed",
         "900 12\n",
         "",
         cannot_write + "Bad file descriptor\n",
         1,
         {},
         output_kind::closed},
        {"output_to_a_broken_pipe",
         "900 12\n",
         "",
         cannot_write + "Broken pipe\n",
         1,
         {},
         output_kind::broken_pipe},
        // A fault still ends the run as a fault.
        {"fault_with_output_to_a_full_device",
         "100 0\n",
         "",
         fault("Divide by 0"),
         3,
         {},
         output_kind::full_device},
    };
}

run_request request_for(const transcript& t) {
    run_request request;
    request.command = program_command;
    request.command.insert(request.command.end(), t.arguments.begin(), t.arguments.end());
    request.input = t.input;
    request.input_from = t.input_from;
    request.output_to = t.output_to;
    request.term = t.term;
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

// Failures name the case rather than dump its bytes.
void PrintTo(const transcript& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(runs, program, ::testing::ValuesIn(transcripts()),
                         [](const ::testing::TestParamInfo<transcript>& param) {
                             return param.param.name;
                         });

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
