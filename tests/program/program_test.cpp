// Whole runs of the built program: standard input from a file, standard
// output and standard error captured byte for byte, and the exit status.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program, possibly behind an emulator: the words after the test
// framework's own options on the command line.
std::vector<std::string> program_command;

enum class output_kind { captured, full_device, closed, broken_pipe };
enum class input_kind { text, closed };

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

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// The test's own environment, with TERM as the transcript wants it.
std::vector<std::string> environment_for(const char* term) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        if (std::strncmp(*v, "TERM=", 5) != 0) {
            variables.emplace_back(*v);
        }
    }
    if (term != nullptr) {
        variables.push_back(std::string("TERM=") + term);
    }
    return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& w : words) {
        pointers.push_back(w.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

struct run_result {
    std::string output;
    std::string error;
    int status = -1;
};

class program : public ::testing::TestWithParam<transcript> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(program_command.empty()) << "the program to run is the first argument";
        std::string pattern = ::testing::TempDir() + "zembrisk_program_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        // A run that writes into a broken pipe must see the failure rather
        // than be killed by it.
        previous_pipe_action_ = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        (void)std::signal(SIGPIPE, previous_pipe_action_);
        for (const char* name : {"input", "output", "error"}) {
            ::unlink((folder_ + name).c_str());
        }
        ::rmdir(folder_.c_str());
    }

    run_result run(const transcript& t) {
        const std::string input_path = folder_ + "input";
        const std::string output_path = folder_ + "output";
        const std::string error_path = folder_ + "error";
        write_file(input_path, t.input);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (t.input_from == input_kind::closed) {
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_path.c_str(), O_RDONLY,
                                             0);
        }
        int pipe_ends[2] = {-1, -1};
        switch (t.output_to) {
        case output_kind::captured:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case output_kind::full_device:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case output_kind::closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        case output_kind::broken_pipe:
            if (::pipe(pipe_ends) != 0) {
                ADD_FAILURE() << "pipe: " << std::strerror(errno);
                return {};
            }
            ::close(pipe_ends[0]);
            posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
            break;
        }
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);

        // Its own session: no controlling terminal, so a run never clears
        // the screen of whoever runs the tests.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

        std::vector<std::string> words = program_command;
        words.insert(words.end(), t.arguments.begin(), t.arguments.end());
        std::vector<char*> argv = pointers_to(words);
        std::vector<std::string> variables = environment_for(t.term);
        std::vector<char*> envp = pointers_to(variables);

        pid_t child = -1;
        const int spawned =
            ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (pipe_ends[1] >= 0) {
            ::close(pipe_ends[1]);
        }
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
            return {};
        }
        int wait_status = 0;
        while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
        }

        run_result r;
        r.output = t.output_to == output_kind::captured ? read_file(output_path) : "";
        r.error = read_file(error_path);
        r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
        return r;
    }

  private:
    std::string folder_;
    void (*previous_pipe_action_)(int) = SIG_DFL;
};

TEST_P(program, transcript_matches) {
    const transcript& t = GetParam();
    const run_result r = run(t);
    EXPECT_EQ(r.output, t.output);
    EXPECT_EQ(r.error, t.error);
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
    return RUN_ALL_TESTS();
}
