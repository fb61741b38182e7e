#pragma once

// For platforms where starting a program is slow (an emulator, a browser):
// every request of a table runs in one batch ahead of the tests, and each
// test then takes its outcome from the batch.

#include <cstddef>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

// Outcomes of the batch, by what tells two runs apart on that platform.
// `run_all` runs requests in one batch, `key_of` names a request.
template <typename Key, typename RunAll, typename KeyOf> struct runs_ahead {
    RunAll run_all;
    KeyOf key_of;
    std::map<Key, run_result> outcomes = {};

    // Runs what this platform can run of `requests`.
    void run(const std::vector<run_request>& requests) {
        if (GTEST_FLAG_GET(list_tests)) {
            return;
        }
        std::vector<run_request> runnable;
        for (const run_request& r : requests) {
            if (cannot_run_here(r) == nullptr) {
                runnable.push_back(r);
            }
        }
        const std::vector<run_result> results = run_all(runnable);
        for (std::size_t i = 0; i < runnable.size(); ++i) {
            outcomes[key_of(runnable[i])] = results[i];
        }
    }

    // The outcome from the batch, or of a run of its own.
    run_result outcome(const run_request& request) {
        const auto found = outcomes.find(key_of(request));
        if (found != outcomes.end()) {
            return found->second;
        }
        return run_all({request}).front();
    }
};

template <typename Key, typename RunAll, typename KeyOf>
runs_ahead<Key, RunAll, KeyOf> make_runs_ahead(RunAll run_all, KeyOf key_of) {
    return {run_all, key_of};
}
