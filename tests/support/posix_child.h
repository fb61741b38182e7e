#pragma once

// The POSIX runner's child process: the descriptors it gets as its
// standard streams, its limits and signals, and how it is started.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "run_program.h"

// Descriptors opened for a run, closed by the test when the run is over.
struct open_files {
    std::vector<int> fds;

    open_files() = default;
    ~open_files();
    open_files(const open_files&) = delete;
    open_files& operator=(const open_files&) = delete;

    int keep(int fd);
    // Hands the descriptor over to whoever closes it from now on.
    int release(int fd);
    void close_now(int& fd);
};

// What the child gets: descriptors for its standard streams (-1 closes the
// stream), or a terminal to open as its controlling terminal (by its name;
// none when empty).
struct child_setup {
    int input = -1;
    int output = -1;
    int error = -1;
    std::string terminal;
    bool signals_ignored = false;
    std::uint64_t address_space_limit = 0;
    std::uint64_t stack_limit = 0;
};

// Each opens what the kind of stream asks for; the test's own ends (a pipe
// to write the input into or read the output from, a terminal's master
// side) come back in the last arguments. False when something could not be
// opened.
bool open_child_input(input_kind kind, const std::string& folder, open_files& files,
                      child_setup& setup, int& writer, int& terminal_master);
bool open_child_output(output_kind kind, const std::string& path, open_files& files,
                       child_setup& setup, int& reader);
bool open_child_error(error_kind kind, const std::string& path, open_files& files,
                      child_setup& setup);

// The test's own environment, with TERM as the run wants it.
std::vector<std::string> environment_for(const char* term);

// Forks and executes `words` in a session of its own; -1 when fork fails.
pid_t start_child(const child_setup& setup, std::vector<std::string>& words,
                  std::vector<std::string>& variables);
