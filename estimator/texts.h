#pragma once

#include <string_view>

// The banner, laid out for an 80-column screen: row 1 empty, the title on
// row 2, the credit on row 4, the distribution line on row 6, and the first
// prompt on row 10. Each line is indented by 25 blanks.
inline constexpr std::string_view banner_text =
    "\n"
    "                         Zembrisk v1.10\n"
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
