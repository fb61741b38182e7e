#pragma once

// Starts the built program with its standard streams set up as a test asks,
// waits for it (killing it if it hangs), and gives back what it wrote and
// how it ended. One source per platform; the tests that use it are the same
// everywhere, and a platform that cannot set a run up says so.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Input made while it is written into a pipe, so that not even a gigabyte
// of it sits in memory: `head`, then `pattern` `repeats` times, then `tail`.
struct generated_input {
    std::string head;
    std::string pattern;
    std::uint64_t repeats = 0;
    std::string tail;
};

inline generated_input text_input(std::string text) {
    return {std::move(text), "", 0, ""};
}

// The whole input at once, for runners that hand it over in one piece
// (their runs are never large).
inline std::string whole_text(const generated_input& input) {
    std::string text = input.head;
    for (std::uint64_t i = 0; i < input.repeats; ++i) {
        text += input.pattern;
    }
    return text + input.tail;
}

enum class input_kind { pipe, closed, empty_device, directory, terminal };
enum class output_kind {
    captured,
    closed,
    full_device,
    // A pipe whose reader is gone before the program starts.
    pipe_closed_at_start,
    // A connection whose far end is gone before the program starts: a
    // socket on POSIX systems, a named pipe its server has disconnected on
    // Windows.
    connection_closed_at_start,
    // A pipe whose reader goes once `close_after` has come through it.
    pipe_closed_early,
    // The terminal of `input_kind::terminal`, hung up once `close_after`
    // has been shown.
    terminal,
};
enum class error_kind { captured, closed };

struct run_request {
    // The program and its arguments (possibly behind an emulator); never
    // empty.
    std::vector<std::string> command;
    generated_input input;
    input_kind input_from = input_kind::pipe;
    output_kind output_to = output_kind::captured;
    error_kind error_to = error_kind::captured;
    std::string close_after;
    // TERM for the run, or none at all. Only POSIX systems look at it.
    const char* term = nullptr;
    // Whether the run starts with SIGPIPE and SIGHUP ignored, as under nohup.
    bool signals_ignored = false;
    // Limits on the run's address space and stack in bytes; 0 for none.
    std::uint64_t address_space_limit = 0;
    std::uint64_t stack_limit = 0;
    std::chrono::seconds hang_limit{60};
};

struct run_result {
    // What reached standard output and standard error, byte for byte. For a
    // pipe or a terminal closed early, what was read before that; a
    // terminal's line ends are given back as "\n".
    std::string output;
    std::string error;
    // The exit status, or 128 plus the signal that ended the run.
    int status = -1;
    bool hung = false;
    // The run's peak resident size, where the platform tells it.
    long peak_resident_kib = 0;
    // Why the run could not be set up; empty when it ran.
    std::string failure;
};

// The run has a session of its own and no controlling terminal unless the
// request gives it one, so it never clears the screen of whoever runs the
// tests.
run_result run_program(const run_request& request);

// Where starting a program is slow (DOS runs in an emulator that takes a
// second to start), every request of a table may be run at once, ahead of
// the tests, which then get their outcomes from run_program. Elsewhere it
// does nothing.
void run_programs_ahead(const std::vector<run_request>& requests);

// Why this platform cannot set up such a run, or nullptr.
const char* cannot_run_here(const run_request& request);

// The system's own words for why a write to standard output of that kind
// fails (a full device, a closed stream, a pipe or a connection with no
// reader).
std::string failed_write_reason(output_kind kind);

// `text` as the program writes it on this platform: its text streams turn
// each "\n" into the platform's line end.
std::string with_platform_line_ends(const std::string& text);
