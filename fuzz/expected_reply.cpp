#include "fuzz/expected_reply.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/x87_reference.h"

// A second reading of the reply syntax, written apart from the program's
// scanner: reading takes every character for as long as the text read so
// far can still grow into a number, and stops at the first one that cannot.
// The value comes from the C library's strtold on the same digits and the
// narrowing rules applied to the host's long double.

namespace {

constexpr std::uint32_t sign_bit = 0x80000000u;
constexpr std::uint32_t infinity_bits = 0x7f800000u;
constexpr std::uint32_t quiet_nan_bits = 0x7fc00000u;
// Written exponents beyond this decide the value without the digits.
constexpr long deciding_exponent = 4932;
// Any written exponent past this is as good as infinite.
constexpr long exponent_ceiling = 1'000'000;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

struct cursor {
    std::string_view text;
    std::size_t at;

    bool at_end() const { return at == text.size(); }
    bool next_is(char c) const { return !at_end() && text[at] == c; }
    bool next_is_digit() const { return !at_end() && is_digit(text[at]); }
    bool take(char c) {
        if (!next_is(c)) {
            return false;
        }
        ++at;
        return true;
    }
};

std::string take_digits(cursor& c) {
    const std::size_t start = c.at;
    while (c.next_is_digit()) {
        ++c.at;
    }
    return std::string(c.text.substr(start, c.at - start));
}

// Each letter that matches is taken, even when the word then breaks off.
bool take_word(cursor& c, std::string_view word) {
    for (const char letter : word) {
        if (!c.take(letter)) {
            return false;
        }
    }
    return true;
}

std::uint32_t with_sign(bool negative, std::uint32_t magnitude) {
    return magnitude | (negative ? sign_bit : 0u);
}

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

void convert_on_host(expected_reply& e) {
    const std::string text = std::string(e.negative ? "-" : "") + e.integer + "." + e.fraction +
                             "e" + (e.exponent_negative ? "-" : "") + std::to_string(e.exponent);
    const long double value = x87_strtold(text.c_str()).value;
    e.host_known = true;
    e.host_value = from_host(value);
    e.known = true;
    if (std::isinf(value)) {
        e.overflows = true;
        return;
    }
    e.bits = x87_narrow_reply(value).bits;
}

#else

void convert_on_host(expected_reply&) {}

#endif

} // namespace

expected_reply expect_reply(std::string_view text, std::size_t from) {
    cursor c{text, from};
    while (!c.at_end() && is_blank(text[c.at])) {
        ++c.at;
    }
    expected_reply e;
    const bool has_sign = c.next_is('+') || c.next_is('-');
    const bool negative = c.next_is('-');
    if (has_sign) {
        ++c.at;
        if (c.next_is('I') || c.next_is('N')) {
            const bool infinity = c.next_is('I');
            e.converts = take_word(c, infinity ? "INF" : "NAN");
            e.known = e.converts;
            e.bits = with_sign(negative, infinity ? infinity_bits : quiet_nan_bits);
            e.stop = c.at;
            return e;
        }
    }
    e.integer = take_digits(c);
    if (c.take('.')) {
        e.fraction = take_digits(c);
    }
    if (e.integer.empty() && e.fraction.empty()) {
        e.stop = c.at;
        return e;
    }
    e.converts = true;
    e.has_digits = true;
    e.negative = negative;
    if (c.take('e') || c.take('E')) {
        e.exponent_negative = c.next_is('-');
        if (c.next_is('+') || c.next_is('-')) {
            ++c.at;
        }
        for (const char d : take_digits(c)) {
            e.exponent = std::min(e.exponent * 10 + (d - '0'), exponent_ceiling);
        }
    }
    e.stop = c.at;

    convert_on_host(e);
    const bool all_zero = (e.integer + e.fraction).find_first_not_of('0') == std::string::npos;
    if (all_zero) {
        e.known = true;
        e.overflows = false;
        e.bits = with_sign(negative, 0);
    } else if (e.exponent > deciding_exponent) {
        e.known = true;
        e.overflows = false;
        e.bits = with_sign(negative, e.exponent_negative ? 0 : infinity_bits);
    }
    return e;
}
