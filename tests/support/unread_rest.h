#pragma once

#include <string>

#include "estimator/input_reader.h"

// Everything a reader still holds or can still read: what the next reply
// would meet. Takes it all.
inline std::string drain(input_reader& input) {
    std::string rest;
    for (int c = input_peek(input); c >= 0; c = input_peek(input)) {
        rest += static_cast<char>(c);
        input_skip(input);
    }
    return rest;
}
