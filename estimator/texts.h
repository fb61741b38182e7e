#pragma once

#include <string_view>

#include "estimator/version.h"

// The texts of the dialogue. The result line's are with the estimate: its
// opening and unit words in estimator/duration/format_result_line.cpp, the
// words for an infinite or undefined value in
// estimator/duration/fixed_point.cpp. The fault report's own are with the
// fault rules: the fault names in faults/fp_fault.cpp, the lines around
// them in faults/report_fp_fault.cpp. Each platform's own words are with
// its console (doc/MAINTAINING.md lists every home).

// The banner, laid out for an 80-column screen: row 1 empty, the title on
// row 2, the credit on row 4, the distribution line on row 6, and the first
// prompt on row 10. Each line is indented by 25 blanks.
inline constexpr std::string_view banner_text =
    "\n"
    "                         Zembrisk v" ZEMBRISK_VERSION "\n"
    "\n"
    "                         File transfer time estimator\n"
    "\n"
    "                         Free to copy and share\n"
    "\n"
    "\n"
    "\n";

inline constexpr std::string_view size_prompt = "Enter File Size in Bytes: ";
inline constexpr std::string_view cps_prompt = "Enter Approximate CPS: ";

inline constexpr std::string_view write_failure_text =
    "zembrisk: cannot write to standard output: ";
