#pragma once

#include <optional>
#include <string_view>

#include "estimator/dialogue_output.h"
#include "estimator/input_reader.h"
#include "fpu/single.h"

// Asks for one quantity: writes the prompt, reads one number, then ends the
// line. No value when the reply converts nothing.
std::optional<single> read_quantity(input_reader& input, dialogue_output& output,
                                    std::string_view prompt);
