// Whole runs in the web page, in a headless browser: the command is the
// interpreter of the browser runner (tests/web/browser.py), the runner, the
// site folder, how the input arrives ("whole"; "lines": a line at a time,
// each once the program has read all before it and waits; "bytes": a byte
// at a time) and the browser ("chromium" or "firefox"). A page has no
// command line, so words after those are not given to the program: it would
// ignore them anyway. Every request of the table runs in one browser
// session, ahead of the tests.

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/runs_ahead.h"

namespace {

std::string hex_of(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string bytes_of(const std::string& hex) {
    std::string bytes;
    if (hex == "-") {
        return bytes;
    }
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Runs `words` as a command and waits for it; true when it ended with
// status 0.
bool run_to_end(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& w : words) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<run_result> run_all(const std::vector<run_request>& requests) {
    std::vector<run_result> results(requests.size());
    if (requests.empty()) {
        return results;
    }
    const temporary_folder work("zembrisk_web_");
    std::string cases;
    for (const run_request& r : requests) {
        cases += hex_of(whole_text(r.input)) + "\n";
    }
    write_file(work.path / "cases", cases);
    const std::vector<std::string>& c = requests[0].command;
    const std::vector<std::string> words = {c[0],
                                            c[1],
                                            "cases",
                                            c[2],
                                            c[3],
                                            (work.path / "cases").string(),
                                            (work.path / "results").string(),
                                            c[4]};
    const bool ran = run_to_end(words);
    std::istringstream lines(read_file(work.path / "results"));
    for (run_result& result : results) {
        std::string output;
        std::string error;
        if (!ran || !(lines >> result.status >> output >> error)) {
            result.failure = "the browser runner failed: " + c[1];
            continue;
        }
        result.output = bytes_of(output);
        result.error = bytes_of(error);
    }
    return results;
}

// The runner gives the program nothing but the input.
std::string input_key(const run_request& request) {
    return whole_text(request.input);
}

auto batch = make_runs_ahead<std::string>(run_all, input_key);

} // namespace

void run_programs_ahead(const std::vector<run_request>& requests) {
    batch.run(requests);
}

run_result run_program(const run_request& request) {
    return batch.outcome(request);
}

const char* cannot_run_here(const run_request& request) {
    if (request.command.size() < 5) {
        return "the command is the runner's interpreter, the runner, the site folder, how the "
               "input arrives and the browser";
    }
    if (request.output_to != output_kind::captured || request.error_to != error_kind::captured) {
        return "a page keeps everything the program writes: no stream of it can fail";
    }
    if (request.input_from != input_kind::pipe) {
        return "a page's input is what the page is given: it is never closed or a device";
    }
    if (request.address_space_limit != 0 || request.stack_limit != 0) {
        return "a page sets no limits but the module's own fixed memory";
    }
    return nullptr;
}

std::string failed_write_reason(output_kind /*kind*/) {
    return "";
}

std::string with_platform_line_ends(const std::string& text) {
    return text;
}
