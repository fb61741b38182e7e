#pragma once

// Starts the built program with its standard streams set up as a test asks,
// waits for it, and gives back what it wrote and how it ended. One source
// per platform; the tests that use it are the same everywhere.

#include <string>
#include <vector>

enum class output_kind { captured, full_device, closed, broken_pipe };
enum class input_kind { text, closed };

struct run_request {
    // The program and its arguments (possibly behind an emulator).
    std::vector<std::string> command;
    std::string input;
    input_kind input_from = input_kind::text;
    output_kind output_to = output_kind::captured;
    // TERM for the run, or none at all. Only POSIX systems look at it.
    const char* term = nullptr;
};

struct run_result {
    // What reached standard output (captured runs only) and standard error,
    // byte for byte.
    std::string output;
    std::string error;
    int status = -1;
    // Why the run could not be set up; empty when it ran.
    std::string failure;
};

// The run has no terminal or console of its own, so it never clears the
// screen of whoever runs the tests.
run_result run_program(const run_request& request);

// Where starting a program is slow (DOS runs in an emulator that takes a
// second to start), every request of a table may be run at once, ahead of
// the tests, which then get their outcomes from run_program. Elsewhere it
// does nothing.
void run_programs_ahead(const std::vector<run_request>& requests);

// Why this platform has no such run (a device it lacks), or nullptr.
const char* cannot_run_here(const run_request& request);

// `text` as the program writes it on this platform: its text streams turn
// each "\n" into the platform's line end.
std::string with_platform_line_ends(const std::string& text);
