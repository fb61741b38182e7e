#pragma once

#include <cstddef>
#include <cstdint>

// Runs one check over every 32-bit pattern, or over the values 0 to N-1 of
// a space of its own (or a part of them, for a quick look), spread over
// worker processes, with progress on standard output and the closing line
// "NAME: N checked, M differ".

// What one line of the closing report counts.
struct sweep_tally {
    std::uint64_t checked;
    std::uint64_t differ;
};

inline constexpr std::size_t sweep_max_tallies = 16;

struct sweep_check {
    // Names the check in the progress and closing lines.
    const char* name;
    // One tally per line reported before the total, e.g. one per rate; a
    // check with a single tally reports only the total.
    std::size_t tally_count;
    const char* const* tally_names;
    // Checks the patterns first..end-1 and adds to tallies[0..tally_count).
    void (*check_patterns)(std::uint64_t first, std::uint64_t end, sweep_tally* tallies);
    // How many values there are to check: 0 for every 32-bit pattern.
    std::uint64_t value_count;
    // How many checks a tally must count over the values first..first+count-1
    // for the sweep to be complete; null when it is one a value.
    std::uint64_t (*checks_expected)(std::size_t tally, std::uint64_t first, std::uint64_t count);
};

// The whole sweep; returns the exit status: 0 when every pattern asked for
// was checked and none differed. Arguments: none for every value, or
// FIRST COUNT (decimal or 0x hex) for a part, or FIRST COUNT EVERY for a
// sample of it: every EVERY-th chunk of 65,536 values. ZEMBRISK_EXHAUSTIVE_JOBS sets
// the number of workers; by default there is one per core this process may
// run on.
int run_sweep(const sweep_check& check, int argc, char** argv);

// True for the first few mismatches of the whole sweep, which are worth
// describing on standard error; the rest are only counted.
bool sweep_should_describe_mismatch();
