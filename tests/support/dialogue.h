#pragma once

#include <string>
#include <string_view>

#include "estimator/duration.h"

// The dialogue as the user must see it, written out here independently of
// the program's own texts so that a slip in either shows. The version comes
// from the build's project version.
#ifndef ZEMBRISK_PROJECT_VERSION
#error "the tests need ZEMBRISK_PROJECT_VERSION from the build"
#endif

namespace dialogue {

inline const std::string blanks(25, ' ');
inline const std::string title = "Zembrisk v" ZEMBRISK_PROJECT_VERSION;
inline const std::string credit = "File transfer time estimator";
inline const std::string distribution = "Free to copy and share";

inline const std::string banner =
    "\n" + blanks + title + "\n\n" + blanks + credit + "\n\n" + blanks + distribution + "\n\n\n\n";
inline const std::string size_question = "Enter File Size in Bytes: ";
inline const std::string cps_question = "Enter Approximate CPS: ";
// Everything a run writes before the estimate when both replies arrive.
inline const std::string both_questions = banner + size_question + "\n" + cps_question + "\n";

inline std::string result(std::string_view value, std::string_view unit) {
    return "Transfer will take approximately " + std::string(value) + " " + std::string(unit) +
           ".\n";
}

// The word the result line names a unit by: always plural.
inline std::string_view unit_word(time_unit unit) {
    switch (unit) {
    case unit_hours:
        return "hours";
    case unit_minutes:
        return "minutes";
    case unit_seconds:
        break;
    }
    return "seconds";
}

inline std::string result(std::string_view value, time_unit unit) {
    return result(value, unit_word(unit));
}

inline std::string cannot_write(std::string_view reason) {
    return "zembrisk: cannot write to standard output: " + std::string(reason) + "\n";
}

} // namespace dialogue
