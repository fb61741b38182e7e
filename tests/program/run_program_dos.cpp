// Whole runs on DOS, in DOSBox: the command is the DOS test runner, then
// the program, then its arguments. Every request of the table runs in one
// session, ahead of the tests.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "tests/dos/dosbox_session.h"

namespace {

using request_key = std::tuple<std::vector<std::string>, std::string, input_kind, output_kind>;

// TERM is left out of the key because case_for passes none of it on, so two requests that differ
// only in TERM share one outcome.
request_key key_of(const run_request& r) {
    return {r.command, r.input, r.input_from, r.output_to};
}

std::map<request_key, run_result> outcomes_ahead;

// The flags hold one letter for input and one for output: closed input with captured output gives
// "zo", and a plain captured run gives "io".
dos_case case_for(const run_request& request) {
    dos_case c;
    c.flags = request.input_from == input_kind::closed ? "z" : "i";
    c.flags += request.output_to == output_kind::closed ? "x" : "o";
    c.input = request.input;
    // Words 0 and 1 are the runner and the program, which run_all hands over separately. The rest
    // are joined by single spaces, so {runner, program, "--help", "x"} gives "--help x".
    for (std::size_t i = 2; i < request.command.size(); ++i) {
        c.arguments += (i > 2 ? " " : "") + request.command[i];
    }
    return c;
}

run_result result_of(const run_request& request, const dos_outcome& o) {
    run_result r;
    r.failure = o.failure;
    // A failure reported by the session keeps its own text; the termination type is looked at only
    // when there is none.
    if (o.failure.empty() && o.termination != 0) {
        r.failure =
            "DOS ended the program (termination type " + std::to_string(o.termination) + ")";
    }
    r.output = request.output_to == output_kind::captured ? o.output : "";
    r.error = o.error;
    r.status = o.status;
    return r;
}

std::vector<run_result> run_all(const std::vector<run_request>& requests) {
    if (requests.empty()) {
        return {};
    }
    // The first request names the runner and the program for the whole session, so all requests
    // passed together must share those two words.
    dos_machine machine;
    machine.runner = requests[0].command[0];
    machine.program = requests[0].command[1];
    std::vector<dos_case> cases;
    for (const run_request& r : requests) {
        cases.push_back(case_for(r));
    }
    const std::vector<dos_outcome> outcomes = run_in_dosbox(machine, cases);
    std::vector<run_result> results;
    // Outcomes are matched to requests by position, so cases must keep the order of requests.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        results.push_back(result_of(requests[i], outcomes[i]));
    }
    return results;
}

} // namespace

void run_programs_ahead(const std::vector<run_request>& requests) {
    // Listing the tests needs their names only, so no session is started for it.
    if (GTEST_FLAG_GET(list_tests)) {
        return;
    }
    std::vector<run_request> runnable;
    for (const run_request& r : requests) {
        // run_all reads the first two words of a command unchecked, so shorter commands are
        // dropped here and reported by run_program.
        if (cannot_run_here(r) == nullptr && r.command.size() >= 2) {
            runnable.push_back(r);
        }
    }
    const std::vector<run_result> results = run_all(runnable);
    for (std::size_t i = 0; i < runnable.size(); ++i) {
        outcomes_ahead[key_of(runnable[i])] = results[i];
    }
}

run_result run_program(const run_request& request) {
    if (request.command.size() < 2) {
        run_result r;
        r.failure = "the command is the DOS test runner, then the program";
        return r;
    }
    const auto found = outcomes_ahead.find(key_of(request));
    if (found != outcomes_ahead.end()) {
        return found->second;
    }
    // A request that was not run ahead gets a session of its own, and its outcome is not kept for
    // later calls.
    return run_all({request}).front();
}

const char* cannot_run_here(const run_request& request) {
    switch (request.output_to) {
    case output_kind::broken_pipe:
        return "DOS has no pipes: a command line's | runs one program after the other";
    case output_kind::full_device:
    case output_kind::closed:
        return "DOS words a failed write its own way: the DOS screen table runs these";
    case output_kind::captured:
        break;
    }
    return nullptr;
}

// "a\nb" becomes "a\r\nb". A "\r" already in the text is kept, so "\r\n" becomes "\r\r\n".
std::string with_platform_line_ends(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}
