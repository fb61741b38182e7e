#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Text assembled in a fixed buffer, as the program makes every line it
// writes: no heap and nothing of the C++ runtime library, so that the
// freestanding builds use it too. What does not fit is cut off; nothing is
// ever written past the buffer's end.
struct text_builder {
    char* begin;
    char* next;
    char* end;
};

template <std::size_t capacity> text_builder text_builder_on(char (&buffer)[capacity]) {
    return {buffer, buffer, buffer + capacity};
}

void text_append(text_builder& text, std::string_view part);
void text_append(text_builder& text, char c);

// `n` in decimal, with leading zeros up to `at_least` digits.
void text_append_decimal(text_builder& text, std::uint64_t n, int at_least = 1);

// How many more characters fit.
inline std::size_t text_room(const text_builder& text) {
    return static_cast<std::size_t>(text.end - text.next);
}

inline std::string_view text_written(const text_builder& text) {
    return {text.begin, static_cast<std::size_t>(text.next - text.begin)};
}

// Ends the text with a NUL for the platform's C interfaces, in place of its
// last character when the buffer is full; returns its start.
const char* text_terminated(text_builder& text);
