#include "expected_result_line.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/support/dialogue.h"

namespace {

constexpr int significant_digits = 18;

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The sentence around the value, from the tests' own dialogue: what comes
// before the value and what after it, for each unit.
struct sentence {
    std::string before;
    std::string after;
};

sentence split_around_value(std::string_view unit_word) {
    constexpr std::string_view marker = "\x01";
    const std::string line = dialogue::result(marker, unit_word);
    const std::size_t at = line.find(marker);
    return {line.substr(0, at), line.substr(at + marker.size())};
}

const sentence& sentence_for(time_unit unit) {
    static const sentence seconds = split_around_value("seconds");
    static const sentence minutes = split_around_value("minutes");
    static const sentence hours = split_around_value("hours");
    switch (unit) {
    case unit_hours:
        return hours;
    case unit_minutes:
        return minutes;
    case unit_seconds:
        break;
    }
    return seconds;
}

// Keeps the first 18 of `count` integer digits, rounded to nearest with
// ties to even over everything dropped, and writes zeros after them; returns
// the new count, one more when the rounding carries out of the first digit.
int keep_significant_digits(char* digits, int count) {
    const char first_dropped = digits[significant_digits];
    bool rest_nonzero = false;
    for (int i = significant_digits + 1; i < count; ++i) {
        rest_nonzero = rest_nonzero || digits[i] != '0';
    }
    const bool odd = ((digits[significant_digits - 1] - '0') % 2) != 0;
    const bool up = first_dropped > '5' || (first_dropped == '5' && (rest_nonzero || odd));
    std::memset(digits + significant_digits, '0',
                static_cast<std::size_t>(count - significant_digits));
    if (!up) {
        return count;
    }
    int i = significant_digits - 1;
    for (; i >= 0 && digits[i] == '9'; --i) {
        digits[i] = '0';
    }
    if (i >= 0) {
        ++digits[i];
        return count;
    }
    std::memmove(digits + 1, digits, static_cast<std::size_t>(count));
    digits[0] = '1';
    return count + 1;
}

// Room enough: 39 integer digits, a point and six decimals.
constexpr std::size_t value_room = 64;

char* put_value(char* out, float value) {
    if (std::isnan(value)) {
        // An estimate never yields a NaN (comparing one stops the run), so
        // the formatter is free in what it writes; it writes it the way such
        // a reply is typed, and that is what is held to here.
        return put(put(out, std::signbit(value) ? "-" : "+"), "NAN");
    }
    if (std::isinf(value)) {
        return put(out, value < 0 ? "-INF" : "+INF");
    }
    if (std::signbit(value)) {
        *out++ = '-';
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    char digits[value_room];
    const auto written =
        std::to_chars(digits, digits + value_room - 1, magnitude, std::chars_format::fixed, 6);
    int count = static_cast<int>(written.ptr - digits);
    const int integer_digits = count - 7; // before ".dddddd"
    if (integer_digits > significant_digits) {
        // Only whole numbers come this far, so the decimals are zeros.
        const int kept = keep_significant_digits(digits, integer_digits);
        count = kept + 7;
        put(digits + kept, ".000000");
    }
    return put(out, std::string_view(digits, static_cast<std::size_t>(count)));
}

} // namespace

std::string_view expected_result_line(duration_estimate estimate,
                                      char (&room)[expected_line_capacity]) {
    const sentence& words = sentence_for(estimate.unit);
    char* out = put(room, words.before);
    out = put_value(out, estimate.value);
    out = put(out, words.after);
    return {room, static_cast<std::size_t>(out - room)};
}
