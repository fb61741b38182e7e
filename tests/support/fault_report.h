#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// What a run leaves on standard error when an arithmetic fault stops it.
inline std::string fault_report(std::string_view name) {
    return "Floating point error: " + std::string(name) + ".\nAbnormal program termination\n";
}

// The same as a death test's pattern: the whole of standard error, exactly.
inline std::string fault_report_pattern(std::string_view name) {
    return "^Floating point error: " + std::string(name) + "\\.\nAbnormal program termination\n$";
}

// A death test sees only standard error: joining standard output to it
// makes anything written there spoil the exact match.
inline void join_output_to_error() {
#ifdef _WIN32
    (void)_dup2(2, 1);
#else
    (void)dup2(2, 1);
#endif
}
