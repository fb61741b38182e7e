#pragma once

#include <string_view>

#include "estimator/duration.h"
#include "estimator/version.h"

// The texts of the dialogue. The fault report's own are with the fault
// rules: the fault names in faults/fp_fault.cpp, the lines around them in
// faults/report_fp_fault.cpp. The words for an infinite or undefined value
// are the result formatter's (estimator/fixed_point.cpp).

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

// The result line is the opening, the value, then the ending of its unit;
// the unit word is plural even for one.
inline constexpr std::string_view result_opening = "Transfer will take approximately ";

constexpr std::string_view result_ending(time_unit unit) {
    switch (unit) {
    case unit_hours:
        return " hours.\n";
    case unit_seconds:
        return " seconds.\n";
    case unit_minutes:
        break;
    }
    return " minutes.\n";
}

inline constexpr std::string_view write_failure_text =
    "zembrisk: cannot write to standard output: ";
