#pragma once

#include <string>

#include "estimator/duration.h"

// The result line for an estimate, made with the standard library's exact
// decimal conversion rather than the program's own digits.
std::string expected_result_line(time_unit unit, float value);
