#include "estimator/reply_scanner.h"

#include "estimator/reply_narrowing.h"
#include "fpu/decimal_reader.h"
#include "fpu/extended.h"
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

// Feeds the number straight from the block, one block at a time, however
// long it is, until a byte stops it or the input ends.
void feed_number(input_reader& input, decimal_reader& reader) {
    while (input_available(input)) {
        const char* stop = decimal_feed(reader, input.next, input.end);
        input.next = stop;
        if (stop != input.end) {
            return;
        }
    }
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

    decimal_reader reader;
    decimal_start(reader, negative);
    feed_number(input, reader);
    const std::optional<extended> value = decimal_value(reader);
    return value ? std::optional(reply_to_single(*value)) : std::nullopt;
}
