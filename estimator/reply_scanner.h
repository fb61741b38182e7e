#pragma once

#include <optional>

#include "estimator/input_reader.h"
#include "fpu/single.h"

// Reads one number from `input`: white space first, across lines, then
// every character that can still continue a number. The first one that
// cannot stays unread for the next reply. No value when the text does not
// begin with a number; a value beyond the extended range is an overflow of
// the arithmetic unit, raised while it is converted.
std::optional<single> scan_reply(input_reader& input);
