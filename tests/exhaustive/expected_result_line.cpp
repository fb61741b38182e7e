#include "expected_result_line.h"

#include <string>

#include "tests/support/dialogue.h"
#include "tests/support/fixed_point_oracle.h"

namespace {

using fixed_point_oracle::put;

// The sentence around the value, from the tests' own dialogue: what comes
// before the value and what after it, for each unit.
struct sentence {
    std::string before;
    std::string after;
};

sentence split_around_value(time_unit unit) {
    constexpr std::string_view marker = "\x01";
    const std::string line = dialogue::result(marker, unit);
    const std::size_t at = line.find(marker);
    return {line.substr(0, at), line.substr(at + marker.size())};
}

// Made once: the sweep asks for every single.
const sentence& sentence_for(time_unit unit) {
    static const sentence by_unit[] = {split_around_value(unit_seconds),
                                       split_around_value(unit_minutes),
                                       split_around_value(unit_hours)};
    return by_unit[unit];
}

} // namespace

std::string_view expected_result_line(duration_estimate estimate,
                                      char (&room)[expected_line_capacity]) {
    const sentence& words = sentence_for(estimate.unit);
    char* out = put(room, words.before);
    out = fixed_point_oracle::write(estimate.value, out);
    out = put(out, words.after);
    return {room, static_cast<std::size_t>(out - room)};
}
