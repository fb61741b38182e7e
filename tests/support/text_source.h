#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

// A stand-in for standard input: serves a fixed text to an input_reader, at
// most `chunk` bytes per read, the way a pipe or a terminal hands over only
// part of what is to come. It records how it was asked.
struct text_source_state {
    std::string text;
    std::size_t offset = 0;
    std::size_t chunk = 0;
    std::size_t reads = 0;
    std::size_t reads_after_end = 0;
    std::size_t smallest_capacity = static_cast<std::size_t>(-1);
};

inline text_source_state text_source;

inline void serve_text(std::string text, std::size_t chunk) {
    text_source = text_source_state{};
    text_source.text = std::move(text);
    text_source.chunk = chunk;
}

inline std::size_t read_text_source(char* buffer, std::size_t capacity) {
    text_source_state& s = text_source;
    if (s.offset == s.text.size()) {
        ++s.reads_after_end;
    }
    ++s.reads;
    s.smallest_capacity = std::min(s.smallest_capacity, capacity);
    const std::size_t count = std::min({capacity, s.chunk, s.text.size() - s.offset});
    std::copy_n(s.text.data() + s.offset, count, buffer);
    s.offset += count;
    return count;
}
