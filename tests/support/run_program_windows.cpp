#include "run_program.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <windows.h>

#include "tests/support/disconnected_pipe.h"
#include "tests/support/line_ends.h"

namespace {

// One handle, closed when it goes; an empty one holds nullptr.
struct owned_handle {
    HANDLE handle = nullptr;

    owned_handle() = default;
    explicit owned_handle(HANDLE h) : handle(h) {}
    ~owned_handle() { close(); }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;

    void close() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        handle = nullptr;
    }
};

// The two ends of a pipe: the child's end is inherited, the test's is not,
// so the test's end closing is what the child sees as the end of it.
struct pipe_ends {
    owned_handle child;
    owned_handle test;
};

SECURITY_ATTRIBUTES inherited_handles() {
    SECURITY_ATTRIBUTES inherited{};
    inherited.nLength = sizeof inherited;
    inherited.bInheritHandle = TRUE;
    return inherited;
}

bool open_pipe(pipe_ends& ends, bool child_reads) {
    SECURITY_ATTRIBUTES inherited = inherited_handles();
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (CreatePipe(&read_end, &write_end, &inherited, 0) == 0) {
        return false;
    }
    ends.child.handle = child_reads ? read_end : write_end;
    ends.test.handle = child_reads ? write_end : read_end;
    return SetHandleInformation(ends.test.handle, HANDLE_FLAG_INHERIT, 0) != 0;
}

// The child's end of a named pipe whose server has disconnected it before
// the run; the test keeps no end.
bool open_disconnected_pipe(pipe_ends& ends) {
    SECURITY_ATTRIBUTES inherited = inherited_handles();
    HANDLE writer = disconnected_pipe_writer(&inherited);
    if (writer == INVALID_HANDLE_VALUE) {
        return false;
    }
    ends.child.handle = writer;
    return true;
}

// Quoted so that the started program's runtime splits the line back into
// exactly these words: backslashes count only before a quote.
std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            line += c;
            backslashes = 0;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return line;
}

std::string read_to_end(HANDLE from) {
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(from, block, sizeof block, &got, nullptr) != 0 && got > 0) {
        text.append(block, got);
    }
    return text;
}

// The program may end before it has read everything; the rest is dropped.
void write_all(HANDLE to, const std::string& text) {
    constexpr std::size_t block = 65536;
    for (std::size_t at = 0; at < text.size();) {
        const auto length = static_cast<DWORD>(text.size() - at < block ? text.size() - at : block);
        DWORD wrote = 0;
        if (WriteFile(to, text.data() + at, length, &wrote, nullptr) == 0 || wrote == 0) {
            return;
        }
        at += wrote;
    }
}

// No console at all: there is nothing for the run to clear. Under wine,
// with many programs starting at once, process creation now and then fails
// with an internal error that the next attempt does not meet.
bool start_process(std::string& line, STARTUPINFOA& startup, PROCESS_INFORMATION& started) {
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                           nullptr, &startup, &started) != 0) {
            return true;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == attempts) {
            return false;
        }
        Sleep(100U * static_cast<DWORD>(attempt));
    }
}

run_result failed(const std::string& what) {
    run_result r;
    r.failure = what + ": Windows error " + std::to_string(GetLastError());
    return r;
}

run_result run_once(const run_request& request) {
    pipe_ends input;
    pipe_ends output;
    pipe_ends error;
    if (request.input_from == input_kind::pipe && !open_pipe(input, true)) {
        return failed("input pipe");
    }
    if (request.output_to == output_kind::connection_closed_at_start) {
        if (!open_disconnected_pipe(output)) {
            return failed("named pipe");
        }
    } else if (request.output_to != output_kind::closed && !open_pipe(output, false)) {
        return failed("output pipe");
    }
    if (request.error_to != error_kind::closed && !open_pipe(error, false)) {
        return failed("error pipe");
    }
    if (request.output_to == output_kind::pipe_closed_at_start) {
        output.test.close();
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.child.handle != nullptr ? input.child.handle : INVALID_HANDLE_VALUE;
    startup.hStdOutput =
        output.child.handle != nullptr ? output.child.handle : INVALID_HANDLE_VALUE;
    startup.hStdError = error.child.handle != nullptr ? error.child.handle : INVALID_HANDLE_VALUE;

    std::string line = command_line(request.command);
    PROCESS_INFORMATION started{};
    if (!start_process(line, startup, started)) {
        return failed("cannot start " + line);
    }
    const owned_handle process(started.hProcess);
    const owned_handle thread(started.hThread);
    // Only the child holds its ends now, so each stream ends with it.
    input.child.close();
    output.child.close();
    error.child.close();

    run_result r;
    // Fed and drained at once: a pipe holds only so much, and a program
    // blocked on a full one would never end.
    std::thread feeder;
    if (input.test.handle != nullptr) {
        feeder = std::thread([&] {
            write_all(input.test.handle, whole_text(request.input));
            input.test.close();
        });
    }
    std::thread error_reader([&] {
        if (error.test.handle != nullptr) {
            r.error = read_to_end(error.test.handle);
        }
    });
    if (output.test.handle != nullptr) {
        r.output = read_to_end(output.test.handle);
    }
    error_reader.join();
    if (feeder.joinable()) {
        feeder.join();
    }

    WaitForSingleObject(process.handle, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.handle, &code) == 0) {
        return failed("exit code");
    }
    r.status = static_cast<int>(code);
    return r;
}

// Under wine a process now and then fails to start at all, before any of
// it runs: it ends with status 1, writes nothing, and wine names the failure
// on standard error. The script that runs the tests under wine says which
// message that is (cmake/toolchains/run-under-wine.sh); on Windows itself
// nothing sets it and every run counts.
bool wine_did_not_start(const run_result& r) {
    const char* start_failure = std::getenv("ZEMBRISK_WINE_START_FAILURE");
    return start_failure != nullptr && *start_failure != '\0' && r.failure.empty() &&
           r.status == 1 && r.output.empty() && r.error.find(start_failure) != std::string::npos;
}

} // namespace

run_result run_program(const run_request& request) {
    constexpr int attempts = 5;
    run_result r = run_once(request);
    for (int attempt = 1; attempt < attempts && wine_did_not_start(r); ++attempt) {
        std::fprintf(stderr, "wine did not start the program (attempt %d): %s\n", attempt,
                     r.error.c_str());
        r = run_once(request);
    }
    return r;
}

void run_programs_ahead(const std::vector<run_request>& /*requests*/) {}

const char* cannot_run_here(const run_request& request) {
    if (request.output_to == output_kind::full_device) {
        return "Windows has no device that is always full";
    }
    if (request.input_from != input_kind::pipe && request.input_from != input_kind::closed) {
        return "this runner gives a Windows program only a pipe or no input";
    }
    if (request.output_to == output_kind::pipe_closed_early ||
        request.output_to == output_kind::terminal) {
        return "this runner closes no stream part-way through a Windows run";
    }
    if (request.address_space_limit != 0 || request.stack_limit != 0) {
        return "this runner sets no resource limits on Windows";
    }
    return nullptr;
}

std::string with_platform_line_ends(const std::string& text) {
    return with_crlf(text);
}
