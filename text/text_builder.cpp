#include "text/text_builder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

void text_append(text_builder& text, std::string_view part) {
    const std::size_t count = part.size() < text_room(text) ? part.size() : text_room(text);
    for (std::size_t i = 0; i < count; ++i) {
        *text.next++ = part[i];
    }
}

void text_append(text_builder& text, char c) {
    if (text.next != text.end) {
        *text.next++ = c;
    }
}

void text_append_decimal(text_builder& text, std::uint64_t n, int at_least) {
    // The digits come least significant first, so they are put at the end
    // of room enough for the largest number and taken from there.
    char digits[20];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (auto count = digits + sizeof digits - first; count < at_least; ++count) {
        text_append(text, '0');
    }
    text_append(text,
                std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}

const char* text_terminated(text_builder& text) {
    if (text.next == text.end) {
        if (text.begin == text.end) {
            return "";
        }
        --text.next;
    }
    *text.next = '\0';
    return text.begin;
}
