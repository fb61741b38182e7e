#pragma once

// Numbers read through the unit's own reader, as the reply scanner feeds it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fpu/decimal_reader.h"

// Starts the reader with the text's sign, if it has one, and feeds it the
// rest in pieces of at most `piece` bytes until it stops or the text ends.
// Returns how much of the text was taken, the sign included.
inline std::size_t feed_decimal(decimal_reader& reader, std::string_view text,
                                std::size_t piece = SIZE_MAX) {
    const bool signed_text = !text.empty() && (text[0] == '-' || text[0] == '+');
    decimal_start(reader, signed_text && text[0] == '-');
    std::size_t at = signed_text ? 1 : 0;
    while (at < text.size()) {
        const std::size_t length = std::min(piece, text.size() - at);
        const char* begin = text.data() + at;
        const char* stop = decimal_feed(reader, begin, begin + length);
        at += static_cast<std::size_t>(stop - begin);
        if (stop != begin + length) {
            break;
        }
    }
    return at;
}

// The reader is large (the kept digits); tests keep it off the stack.
inline std::unique_ptr<decimal_reader> read_decimal(std::string_view text,
                                                    std::size_t piece = SIZE_MAX) {
    auto reader = std::make_unique<decimal_reader>();
    feed_decimal(*reader, text, piece);
    return reader;
}
