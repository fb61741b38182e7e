#pragma once

#include <string>
#include <string_view>

// `text` with every "\n" written as a carriage return and a line feed, as
// DOS, Windows and a terminal write a line end.
inline std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}
