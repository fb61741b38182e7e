/*
 * Builds the result line expected for a value and its unit. value_text writes the number with six
 * decimal places through std::to_chars, and dialogue::result puts it together with the unit's
 * word.
 */
#include "fuzz/expected_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "tests/support/dialogue.h"

namespace {

// From here on only 18 significant digits are worked out; later places are
// written as zeros.
constexpr double eighteen_digits_from = 1e12;

std::string value_text(float value) {
    // signbit also sees the sign of a zero or a NaN, so -0.0f gives "-0.000000".
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return negative ? "-NAN" : "+NAN";
    }
    if (std::isinf(value)) {
        return negative ? "-INF" : "+INF";
    }
    std::string text = negative ? "-" : "";
    const double magnitude = std::fabs(static_cast<double>(value));
    char buffer[64];
    if (magnitude < eighteen_digits_from) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 6);
        return text.append(buffer, end.ptr);
    }
    // d.ddddddddddddddddde+XX: 18 significant digits, correctly rounded.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string_view scientific(buffer, static_cast<std::size_t>(end.ptr - buffer));
    const std::size_t e = scientific.find('e');
    const char* power_text = scientific.data() + e + 1;
    // std::from_chars does not accept a leading plus sign.
    if (*power_text == '+') {
        ++power_text;
    }
    int power = 0;
    (void)std::from_chars(power_text, end.ptr, power);
    std::string digits =
        std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, e - 2));
    // A whole number with this power has power + 1 digits. 2^60 has power 18, so its 18 digits
    // gain one zero: 1152921504606846980. For powers below 17 the resize cuts digits instead, but
    // only zeros, because a float this large has no fractional part.
    digits.resize(static_cast<std::size_t>(power) + 1, '0');
    return text + digits + ".000000";
}

std::string_view unit_word(time_unit unit) {
    switch (unit) {
    case unit_seconds:
        return "seconds";
    case unit_minutes:
        return "minutes";
    case unit_hours:
        return "hours";
    }
    return "?";
}

} // namespace

std::string expected_result_line(time_unit unit, float value) {
    return dialogue::result(value_text(value), unit_word(unit));
}
