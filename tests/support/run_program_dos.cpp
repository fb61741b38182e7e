// Whole runs on DOS, in DOSBox: the command is the DOS test runner, then
// the program, then its arguments. Every request of the table runs in one
// session, ahead of the tests.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dos/dosbox_session.h"
#include "tests/support/line_ends.h"
#include "tests/support/run_program.h"
#include "tests/support/runs_ahead.h"

namespace {

// What tells two runs apart: the runner sets up nothing else.
using request_key =
    std::tuple<std::vector<std::string>, std::string, input_kind, output_kind, error_kind>;

request_key key_of(const run_request& r) {
    return {r.command, whole_text(r.input), r.input_from, r.output_to, r.error_to};
}

// The runner's flags (tests/dos/runner/run_cases.cpp): z input closed, i
// input from a file, x output closed, f output to a full disk, o output to
// a file.
dos_case case_for(const run_request& request) {
    dos_case c;
    c.flags = request.input_from == input_kind::closed ? "z" : "i";
    switch (request.output_to) {
    case output_kind::closed:
        c.flags += "x";
        break;
    case output_kind::full_device:
        c.flags += "f";
        break;
    default:
        c.flags += "o";
        break;
    }
    c.input = whole_text(request.input);
    for (std::size_t i = 2; i < request.command.size(); ++i) {
        c.arguments += (i > 2 ? " " : "") + request.command[i];
    }
    return c;
}

run_result result_of(const run_request& request, const dos_outcome& o) {
    run_result r;
    r.failure = o.failure;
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
    dos_machine machine;
    machine.runner = requests[0].command[0];
    machine.program = requests[0].command[1];
    std::vector<dos_case> cases;
    for (const run_request& r : requests) {
        cases.push_back(case_for(r));
    }
    const std::vector<dos_outcome> outcomes = run_in_dosbox(machine, cases);
    std::vector<run_result> results;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        results.push_back(result_of(requests[i], outcomes[i]));
    }
    return results;
}

auto batch = make_runs_ahead<request_key>(run_all, key_of);

} // namespace

void run_programs_ahead(const std::vector<run_request>& requests) {
    batch.run(requests);
}

run_result run_program(const run_request& request) {
    return batch.outcome(request);
}

const char* cannot_run_here(const run_request& request) {
    if (request.command.size() < 2) {
        return "the command is the DOS test runner, then the program";
    }
    switch (request.output_to) {
    case output_kind::captured:
    case output_kind::closed:
    case output_kind::full_device:
        break;
    default:
        return "DOS has no pipes and no terminal to hang up: a command line's | runs one "
               "program after the other";
    }
    if (request.input_from != input_kind::pipe && request.input_from != input_kind::closed) {
        return "the DOS runner gives a program a file or no input";
    }
    if (request.error_to != error_kind::captured || request.address_space_limit != 0 ||
        request.stack_limit != 0) {
        return "the DOS runner always captures standard error and sets no limits";
    }
    return nullptr;
}

// DOS's own words, as the program gives them for its error codes.
std::string failed_write_reason(output_kind kind) {
    return kind == output_kind::full_device ? "Insufficient disk space" : "Invalid handle";
}

std::string with_platform_line_ends(const std::string& text) {
    return with_crlf(text);
}
