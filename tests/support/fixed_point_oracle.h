#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/host_single.h"

// The fixed-point text of a single worked out apart from the program: the
// standard library's exact conversion of the value widened to double, six
// decimals, with the rule for more than 18 significant digits laid over it
// as decimal rounding (ties to even, zeros after). Infinities read +INF and
// -INF, NaNs +NAN and -NAN, as the program writes them. Shared by the unit
// tests, the fuzz targets and the exhaustive checks; no heap, so the last
// can call it for every single.
namespace fixed_point_oracle {

inline constexpr int significant_digits = 18;
// Room enough: a sign, 39 integer digits, a point and six decimals.
inline constexpr std::size_t max_length = 64;

inline char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Keeps the first 18 of `count` integer digits, rounded to nearest with
// ties to even over everything dropped, and writes zeros after them; returns
// the new count, one more when the rounding carries out of the first digit.
inline int keep_significant_digits(char* digits, int count) {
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

// Writes the text at `out`, which has room for max_length characters, and
// returns where it ends.
inline char* write(single x, char* out) {
    const float value = host_float(x);
    if (std::isnan(value)) {
        return put(put(out, std::signbit(value) ? "-" : "+"), "NAN");
    }
    if (std::isinf(value)) {
        return put(out, value < 0 ? "-INF" : "+INF");
    }
    if (std::signbit(value)) {
        *out++ = '-';
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    char digits[max_length];
    const auto written =
        std::to_chars(digits, digits + max_length - 1, magnitude, std::chars_format::fixed, 6);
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

inline std::string text(single value) {
    char room[max_length];
    return {room, write(value, room)};
}

} // namespace fixed_point_oracle
