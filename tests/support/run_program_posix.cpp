/*
 * Runs a program as a child process and reports its exit status, output, error text, peak memory
 * and whether it hung. The streams are opened first, then the child starts and the parent drops
 * its copies of the child's ends. If the run closes its output early, that output is read up to an
 * agreed text before any input is fed. A thread then writes the input while the caller waits for
 * the child. One deadline covers both the reading and the waiting, and captured files are read
 * back only after the child has ended.
 */
#include "run_program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "posix_child.h"
#include "tests/support/files.h"
#include "tests/support/line_ends.h"

namespace {

bool write_whole(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 counts as failure too, otherwise the loop could spin without progress.
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the input into the pipe as it is made, then closes it; stops early
// when the program has gone and the pipe is broken.
void write_input(int fd, const generated_input& input) {
    bool open = write_whole(fd, input.head);
    if (open && input.repeats > 0) {
        // Whole patterns are gathered into blocks of about 64 KiB to save system calls: 3 bytes
        // give 21845 copies. The inner max avoids dividing by zero for an empty pattern, the outer
        // one keeps a pattern above 65536 bytes at one copy.
        const std::uint64_t per_block =
            std::max<std::uint64_t>(1, 65536 / std::max<std::size_t>(1, input.pattern.size()));
        std::string block;
        for (std::uint64_t i = 0; i < per_block; ++i) {
            block += input.pattern;
        }
        for (std::uint64_t done = 0; open && done < input.repeats; done += per_block) {
            // The last block is cut to the copies still due: 50000 repeats of 3 bytes leave 6310
            // copies, 18930 bytes.
            if (input.repeats - done < per_block) {
                block.resize(static_cast<std::size_t>(input.repeats - done) * input.pattern.size());
            }
            open = write_whole(fd, block);
        }
    }
    if (open) {
        (void)write_whole(fd, input.tail);
    }
    ::close(fd);
}

// Reads until the text read ends with `wanted`, the writer goes away or the
// time runs out.
std::string read_until(int fd, const std::string& wanted,
                       std::chrono::steady_clock::time_point deadline) {
    std::string seen;
    // Only the end of the text is compared, so bytes arriving behind `wanted` in the same read
    // keep the loop going. An empty `wanted` matches at once and nothing is read.
    while (seen.size() < wanted.size() ||
           seen.compare(seen.size() - wanted.size(), wanted.size(), wanted) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // Polling for just the time left keeps a silent program from blocking the read past the
        // deadline.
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

// The test writes into pipes the program may have left.
struct pipe_signal_ignored {
    // With the default action, a write to a broken pipe would kill the test process; ignored, it
    // fails with EPIPE and write_whole returns false.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);

    pipe_signal_ignored() = default;
    ~pipe_signal_ignored() { (void)std::signal(SIGPIPE, previous); }
    pipe_signal_ignored(const pipe_signal_ignored&) = delete;
    pipe_signal_ignored& operator=(const pipe_signal_ignored&) = delete;
};

// Reads errno, so call it straight after the step that failed.
run_result failed(const std::string& why) {
    run_result r;
    r.failure = why + ": " + std::strerror(errno);
    return r;
}

int wait_for_child(pid_t child, std::chrono::steady_clock::time_point deadline, run_result& r) {
    int wait_status = 0;
    rusage usage{};
    for (;;) {
        // WNOHANG lets the loop check the deadline between looks at the child.
        const pid_t done = ::wait4(child, &wait_status, WNOHANG, &usage);
        if (done == child || (done < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            ::kill(child, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon; it also reaps the child
            // and fills in its usage.
            while (::wait4(child, &wait_status, 0, &usage) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.peak_resident_kib = usage.ru_maxrss;
    return wait_status;
}

} // namespace

run_result run_program(const run_request& request) {
    const temporary_folder folder("zembrisk_run_");
    if (folder.path.empty()) {
        return failed("mkdtemp");
    }
    const pipe_signal_ignored quiet_pipe;
    const std::string output_path = folder.path / "output";
    const std::string error_path = folder.path / "error";
    child_setup setup{};
    setup.signals_ignored = request.signals_ignored;
    setup.address_space_limit = request.address_space_limit;
    setup.stack_limit = request.stack_limit;
    open_files files;
    int input_writer = -1;
    int output_reader = -1;
    int terminal_master = -1;
    if (!open_child_input(request.input_from, folder.path.string(), files, setup, input_writer,
                          terminal_master) ||
        !open_child_output(request.output_to, output_path, files, setup, output_reader) ||
        !open_child_error(request.error_to, error_path, files, setup)) {
        return failed("cannot set up the run's streams");
    }

    std::vector<std::string> words = request.command;
    std::vector<std::string> variables = environment_for(request.term);
    const pid_t child = start_child(setup, words, variables);
    if (child < 0) {
        return failed("fork");
    }
    // Only the child may hold its ends of the pipes: a writer left open here
    // would keep it from ever seeing the end of its input.
    files.close_now(setup.input);
    files.close_now(setup.output);
    files.close_now(setup.error);

    run_result r;
    const auto deadline = std::chrono::steady_clock::now() + request.hang_limit;
    if (output_reader >= 0) {
        // Closed only once the program has come that far.
        r.output = read_until(output_reader, request.close_after, deadline);
        files.close_now(output_reader);
    } else if (terminal_master >= 0) {
        // A terminal sends each line end as CR LF, so the wanted text is converted to match and
        // the carriage returns are removed afterwards.
        r.output = read_until(terminal_master, with_crlf(request.close_after), deadline);
        r.output.erase(std::remove(r.output.begin(), r.output.end(), '\r'), r.output.end());
        files.close_now(terminal_master);
    }
    std::thread writer;
    if (input_writer >= 0) {
        // write_input closes the descriptor itself, so ownership passes to the thread. Writing
        // here instead could block on a full pipe and miss the deadline.
        writer = std::thread(write_input, files.release(input_writer), request.input);
    }
    const int wait_status = wait_for_child(child, deadline, r);
    if (writer.joinable()) {
        writer.join();
    }
    if (request.output_to == output_kind::captured) {
        r.output = read_file(output_path);
    }
    if (request.error_to == error_kind::captured) {
        r.error = read_file(error_path);
    }
    // Death by a signal is reported as shells do: SIGKILL, number 9, gives 137.
    r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return r;
}

void run_programs_ahead(const std::vector<run_request>& /*requests*/) {}

const char* cannot_run_here(const run_request& /*request*/) {
    return nullptr;
}

std::string with_platform_line_ends(const std::string& text) {
    return text;
}
