#include "estimator/reply_scanner.h"

#include <cstdint>

#include "estimator/reply_narrowing.h"
#include "fpu/decimal_number.h"
#include "fpu/single.h"

namespace {

// The C locale's white space: blank, tab, line feed, vertical tab, form feed
// and carriage return.
bool is_white_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void skip_white_space(input_reader& input) {
    while (input_available(input)) {
        const char* p = input.next;
        while (p != input.end && is_white_space(*p)) {
            ++p;
        }
        input.next = p;
        if (p != input.end) {
            return;
        }
    }
}

using digit_taker = const char* (*)(decimal_number&, const char*, const char*);

// Hands a run of digits to the decimal number straight from the block, one
// block at a time, however long the run is. True when it held a digit.
bool take_digit_run(input_reader& input, decimal_number& number, digit_taker take) {
    bool any = false;
    while (input_available(input)) {
        const char* stop = take(number, input.next, input.end);
        any = any || stop != input.next;
        input.next = stop;
        if (stop != input.end) {
            break;
        }
    }
    return any;
}

bool take_byte(input_reader& input, char wanted) {
    if (input_peek(input) != static_cast<unsigned char>(wanted)) {
        return false;
    }
    input_skip(input);
    return true;
}

// Every letter that still fits the word is taken, so a word broken off
// part-way leaves unread only the character that broke it.
bool take_word(input_reader& input, const char* word) {
    for (; *word != '\0'; ++word) {
        if (!take_byte(input, *word)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<single> scan_reply(input_reader& input) {
    skip_white_space(input);

    const int first = input_peek(input);
    const bool has_sign = first == '+' || first == '-';
    const bool negative = first == '-';
    if (has_sign) {
        input_skip(input);
        // The words stand for a number only after a sign, and only in
        // capitals.
        const int letter = input_peek(input);
        if (letter == 'I') {
            return take_word(input, "INF") ? std::optional(signed_single(negative, single_infinity))
                                           : std::nullopt;
        }
        if (letter == 'N') {
            return take_word(input, "NAN")
                       ? std::optional(signed_single(negative, single_default_quiet_nan))
                       : std::nullopt;
        }
    }

    decimal_number number;
    decimal_start(number, negative);
    bool any_digit = take_digit_run(input, number, decimal_take_integer_digits);
    if (take_byte(input, '.')) {
        any_digit = take_digit_run(input, number, decimal_take_fraction_digits) || any_digit;
    }
    if (!any_digit) {
        return std::nullopt;
    }
    // An exponent marker or its sign with no digit after it is still taken;
    // the number then stands without an exponent.
    if (take_byte(input, 'e') || take_byte(input, 'E')) {
        const int sign = input_peek(input);
        if (sign == '+' || sign == '-') {
            decimal_set_exponent_negative(number, sign == '-');
            input_skip(input);
        }
        take_digit_run(input, number, decimal_take_exponent_digits);
    }
    return reply_to_single(number);
}
