// Whole runs of the built program under hostile conditions: standard
// streams closed, pointing at odd files or broken part-way through the
// dialogue, input far larger than any reply, bytes that are not text, and
// a terminal that is not there or goes away. Every run must end by itself,
// with the transcript and exit status stated, in bounded memory.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fpu/decimal_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMBRISK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZEMBRISK_UNDER_ADDRESS_SANITIZER 1
#endif

namespace {

// The program, possibly behind an emulator: the words after the test
// framework's own options on the command line.
std::vector<std::string> program_command;

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;

// Far more than any run needs: only a run that hangs comes near it.
constexpr auto hang_limit = std::chrono::seconds(60);

// The program reads through a fixed block and keeps a bounded number of
// digits: no input makes it grow. 64 MiB of address space is ample for it,
// and its resident size may not grow by more than a few MiB over a plain
// run's, whatever it reads.
constexpr rlim_t address_space_limit = 64 * mebibyte;
constexpr rlim_t small_stack_limit = rlim_t{64} * 1024;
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

// Input made while it is written into a pipe, so that not even a gigabyte
// of it sits in memory: `head`, then `pattern` `repeats` times, then `tail`.
struct generated_input {
    std::string head;
    std::string pattern;
    std::uint64_t repeats = 0;
    std::string tail;
};

enum class input_kind { pipe, closed, empty_device, directory, terminal };
enum class output_kind {
    captured,
    closed,
    full_device,
    pipe_closed_early,
    pipe_closed_at_start,
    terminal
};
enum class error_kind { captured, closed };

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
    // Whether the run has a stack of only 64 KiB (ulimit -s 64), as the DOS
    // program has within its one segment.
    bool small_stack = false;
};

const std::string blanks(25, ' ');
const std::string banner = "\n" + blanks + "Zembrisk v1.10\n\n" + blanks +
                           "File transfer time estimator\n\n" + blanks +
                           "Free to copy and share\n\n\n\n";
const std::string size_question = "Enter File Size in Bytes: ";
const std::string cps_question = "Enter Approximate CPS: ";
const std::string both_questions = banner + size_question + "\n" + cps_question + "\n";

std::string result(const std::string& value, const std::string& unit) {
    return "Transfer will take approximately " + value + " " + unit + ".\n";
}

std::string fault(const std::string& name) {
    return "Floating point error: " + name + ".\nAbnormal program termination\n";
}

std::string cannot_write(const std::string& reason) {
    return "zembrisk: cannot write to standard output: " + reason + "\n";
}

constexpr int killed_by_broken_pipe = 128 + SIGPIPE;
constexpr int killed_by_hang_up = 128 + SIGHUP;

generated_input text(std::string head) {
    return {std::move(head), "", 0, ""};
}

const generated_input no_input = text("");
const generated_input plain_replies = text("900 12\n");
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
         .input = text(longest_tie + " 1\n"),
         .output = both_questions + result("0.000000", "seconds"),
         .error = "",
         .status = 0,
         .small_stack = true},

        // Standard input that gives nothing: both questions stay unanswered
        // and the estimate meets a not-a-number.
        {.name = "standard_input_closed",
         .input = no_input,
         .output = both_questions,
         .error = fault("Domain"),
         .status = 3,
         .input_from = input_kind::closed},
        {.name = "standard_input_empty",
         .input = no_input,
         .output = both_questions,
         .error = fault("Domain"),
         .status = 3,
         .input_from = input_kind::empty_device},
        // Reading a directory fails; a failed read is the end of the input.
        {.name = "standard_input_a_directory",
         .input = no_input,
         .output = both_questions,
         .error = fault("Domain"),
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
         .error = fault("Overflow"),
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
         .input = text(std::string("\0\0\0900 12\n", 10)),
         .output = both_questions,
         .error = fault("Domain"),
         .status = 3},
        {.name = "nul_byte_ends_a_reply",
         .input = text(std::string("900 12\0\0\n", 9)),
         .output = plain_result,
         .error = "",
         .status = 0},
        {.name = "invalid_utf8_before_the_replies",
         .input = text("\xff\xfe\xc3\x28\xc0\xb9 900 12\n"),
         .output = both_questions,
         .error = fault("Domain"),
         .status = 3},
        {.name = "invalid_utf8_after_the_replies",
         .input = text("900 12\xed\xa0\x80\xf8\x88\x80\x80\x80\n"),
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
         .error = fault("Overflow"),
         .status = 3},
        // The first character already ends the read: nothing waits for the
        // rest of the line.
        {.name = "a_million_character_line_of_letters",
         .input = {"", "x", 1'000'000, "\n"},
         .output = both_questions,
         .error = fault("Domain"),
         .status = 3},

        // Standard output that cannot take the dialogue.
        {.name = "standard_output_closed",
         .input = plain_replies,
         .output = "",
         .error = cannot_write("Bad file descriptor"),
         .status = 1,
         .output_to = output_kind::closed},
        {.name = "standard_output_closed_and_a_fault",
         .input = text("100 0\n"),
         .output = "",
         .error = fault("Divide by 0"),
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
         .input = text("100 0\n"),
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
         .error = fault("Domain"),
         .status = 3,
         .input_from = input_kind::terminal,
         .output_to = output_kind::terminal,
         .signals_ignored = true},
    };
}

// --------------------------------------------------------------- the runs

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> environment_with_a_terminal_type() {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        if (std::strncmp(*v, "TERM=", 5) != 0) {
            variables.emplace_back(*v);
        }
    }
    // Set, so that the program does try to reach a terminal.
    variables.emplace_back("TERM=xterm");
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

// On a terminal each line end goes out as a carriage return and a line feed.
std::string as_on_a_terminal(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Writes the input into the pipe as it is made; stops early when the
// program has gone and the pipe is broken.
void write_input(int fd, const generated_input& input) {
    const auto write_all = [fd](const std::string& text) {
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    };
    bool open = write_all(input.head);
    if (open && input.repeats > 0) {
        const std::uint64_t per_block =
            std::max<std::uint64_t>(1, 65536 / std::max<std::size_t>(1, input.pattern.size()));
        std::string block;
        for (std::uint64_t i = 0; i < per_block; ++i) {
            block += input.pattern;
        }
        for (std::uint64_t done = 0; open && done < input.repeats; done += per_block) {
            if (input.repeats - done < per_block) {
                block.resize(static_cast<std::size_t>(input.repeats - done) * input.pattern.size());
            }
            open = write_all(block);
        }
    }
    if (open) {
        (void)write_all(input.tail);
    }
    ::close(fd);
}

// Reads until the text read ends with `wanted`, the writer goes away or the
// time runs out.
std::string read_until(int fd, const std::string& wanted,
                       std::chrono::steady_clock::time_point deadline) {
    std::string seen;
    while (seen.size() < wanted.size() ||
           seen.compare(seen.size() - wanted.size(), wanted.size(), wanted) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
}

struct run_result {
    std::string output;
    std::string error;
    int status = -1;
    bool hung = false;
    long peak_resident_kib = 0;
};

// The file descriptors the child gets as its standard streams; -1 closes.
struct child_streams {
    int input = -1;
    int output = -1;
    int error = -1;
    const char* terminal = nullptr;
};

// A descriptor among the standard three would be overwritten by the
// others' dup2 (or, dup2'd onto itself, keep its close-on-exec flag): move
// it above them first.
int out_of_the_way(int fd) {
    return fd >= 0 && fd <= STDERR_FILENO ? ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : fd;
}

// Installs `from` as `to`, or closes `to` when there is nothing to install.
void install(int from, int to) {
    if (from < 0) {
        ::close(to);
    } else if (::dup2(from, to) < 0) {
        ::_exit(125);
    }
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_the_program(child_streams streams, const hostile_case& c,
                                     char* const* argv, char** envp) {
    ::setsid();
    int input = out_of_the_way(streams.input);
    int output = out_of_the_way(streams.output);
    const int error = out_of_the_way(streams.error);
    if (streams.terminal != nullptr) {
        // The first terminal a session leader opens becomes its controlling
        // terminal.
        input = out_of_the_way(::open(streams.terminal, O_RDWR | O_CLOEXEC));
        if (input < 0) {
            ::_exit(125);
        }
        output = input;
    }
    install(input, STDIN_FILENO);
    install(output, STDOUT_FILENO);
    install(error, STDERR_FILENO);

    struct sigaction action {};
    action.sa_handler = c.signals_ignored ? SIG_IGN : SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    if (address_space_can_be_limited()) {
        const rlimit limit{address_space_limit, address_space_limit};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    if (c.small_stack) {
        const rlimit limit{small_stack_limit, small_stack_limit};
        ::setrlimit(RLIMIT_STACK, &limit);
    }
    environ = envp;
    ::execvp(argv[0], argv);
    ::_exit(127);
}

class hostile_input : public ::testing::TestWithParam<hostile_case> {
  protected:
    static void SetUpTestSuite() {
        // The test writes into pipes the program may have left.
        previous_pipe_action_ = std::signal(SIGPIPE, SIG_IGN);
    }
    static void TearDownTestSuite() { (void)std::signal(SIGPIPE, previous_pipe_action_); }

    void SetUp() override {
        ASSERT_FALSE(program_command.empty()) << "the program to run is the first argument";
        std::string pattern = ::testing::TempDir() + "zembrisk_hostile_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    void TearDown() override {
        for (const char* name : {"output", "error"}) {
            ::unlink((folder_ + name).c_str());
        }
        ::rmdir(folder_.c_str());
    }

    run_result run(const hostile_case& c);

  private:
    std::string folder_;
    static inline void (*previous_pipe_action_)(int) = SIG_DFL;
};

// Descriptors opened for the child, closed in the test when the run is over.
struct open_files {
    std::vector<int> fds;
    ~open_files() {
        for (const int fd : fds) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    int keep(int fd) {
        fds.push_back(fd);
        return fd;
    }
    // Hands the descriptor over to whoever closes it from now on.
    int release(int fd) {
        std::replace(fds.begin(), fds.end(), fd, -1);
        return fd;
    }
    void close_now(int& fd) {
        if (fd < 0) {
            return;
        }
        std::replace(fds.begin(), fds.end(), fd, -1);
        ::close(fd);
        fd = -1;
    }
};

run_result hostile_input::run(const hostile_case& c) {
    run_result r;
    open_files files;
    child_streams streams;
    int input_writer = -1;
    int output_reader = -1;
    int terminal_master = -1;
    std::string terminal_name;

    switch (c.input_from) {
    case input_kind::pipe: {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return r;
        }
        streams.input = files.keep(ends[0]);
        input_writer = files.keep(ends[1]);
        break;
    }
    case input_kind::closed:
        break;
    case input_kind::empty_device:
        streams.input = files.keep(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        break;
    case input_kind::directory:
        streams.input = files.keep(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        break;
    case input_kind::terminal:
        terminal_master = files.keep(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (terminal_master < 0 || ::grantpt(terminal_master) != 0 ||
            ::unlockpt(terminal_master) != 0 || ::ptsname(terminal_master) == nullptr) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return r;
        }
        terminal_name = ::ptsname(terminal_master);
        streams.terminal = terminal_name.c_str();
        break;
    }

    const std::string output_path = folder_ + "output";
    const std::string error_path = folder_ + "error";
    switch (c.output_to) {
    case output_kind::captured:
        streams.output =
            files.keep(::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        break;
    case output_kind::closed:
    case output_kind::terminal:
        break;
    case output_kind::full_device:
        streams.output = files.keep(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        break;
    case output_kind::pipe_closed_early:
    case output_kind::pipe_closed_at_start: {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return r;
        }
        output_reader = files.keep(ends[0]);
        streams.output = files.keep(ends[1]);
        if (c.output_to == output_kind::pipe_closed_at_start) {
            files.close_now(output_reader);
        }
        break;
    }
    }
    if (c.error_to == error_kind::captured) {
        streams.error =
            files.keep(::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    }

    std::vector<std::string> words = program_command;
    std::vector<char*> argv = pointers_to(words);
    std::vector<std::string> variables = environment_with_a_terminal_type();
    std::vector<char*> envp = pointers_to(variables);

    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return r;
    }
    if (child == 0) {
        become_the_program(streams, c, argv.data(), envp.data());
    }
    // Only the child may hold its ends of the pipes: a writer left open here
    // would keep it from ever seeing the end of its input.
    files.close_now(streams.input);
    files.close_now(streams.output);
    files.close_now(streams.error);

    const auto deadline = std::chrono::steady_clock::now() + hang_limit;
    generated_input input = c.input;
    if (behind_an_emulator()) {
        // Far slower there; the outcome does not depend on the length.
        input.repeats = std::min(input.repeats, 64 * mebibyte);
    }
    std::thread writer;
    const auto start_writing = [&] {
        if (input_writer >= 0) {
            writer = std::thread(write_input, files.release(input_writer), std::move(input));
            input_writer = -1;
        }
    };
    if (output_reader >= 0) {
        // The program has asked its first question and waits for the reply;
        // only then does the reader go away.
        r.output = read_until(output_reader, c.output, deadline);
        files.close_now(output_reader);
    } else if (terminal_master >= 0) {
        const std::string seen =
            read_until(terminal_master, as_on_a_terminal(banner + size_question), deadline);
        // Whatever the terminal showed before the banner (the clear) is the
        // terminal tests' business.
        const std::size_t banner_at = seen.rfind(as_on_a_terminal(banner));
        r.output = banner_at == std::string::npos ? seen : seen.substr(banner_at);
        r.output.erase(std::remove(r.output.begin(), r.output.end(), '\r'), r.output.end());
        files.close_now(terminal_master);
    }
    start_writing();

    int wait_status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &wait_status, WNOHANG, &usage);
        if (done == child || (done < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            ::kill(child, SIGKILL);
            while (::wait4(child, &wait_status, 0, &usage) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (writer.joinable()) {
        writer.join();
    }

    if (c.output_to == output_kind::captured) {
        r.output = read_file(output_path);
    }
    if (c.error_to == error_kind::captured) {
        r.error = read_file(error_path);
    }
    r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    r.peak_resident_kib = usage.ru_maxrss;
    return r;
}

// The resident size of a plain run, to measure the others against. The
// child starts as a copy of this test, so that much is in every figure.
long plain_run_peak_kib = 0;

TEST_P(hostile_input, ends_with_the_stated_outcome_in_bounded_memory) {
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
        ASSERT_EQ(p.status, 0) << "a plain run";
        ASSERT_EQ(p.output, plain_result);
        plain_run_peak_kib = p.peak_resident_kib;
    }
    const run_result r = run(c);
    RecordProperty("peak_resident_kib", std::to_string(r.peak_resident_kib));
    RecordProperty("plain_run_peak_resident_kib", std::to_string(plain_run_peak_kib));
    ASSERT_FALSE(r.hung) << "still running after " << hang_limit.count() << " s";
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.status, c.status);
    EXPECT_LE(r.peak_resident_kib, plain_run_peak_kib + allowed_growth_kib)
        << "a plain run peaks at " << plain_run_peak_kib << " KiB";
}

// Failures name the case rather than dump its bytes.
void PrintTo(const hostile_case& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(runs, hostile_input, ::testing::ValuesIn(hostile_cases()),
                         [](const ::testing::TestParamInfo<hostile_case>& param) {
                             return param.param.name;
                         });

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    program_command.assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
