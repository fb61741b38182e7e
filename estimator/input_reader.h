#pragma once

#include <cstddef>

#include "console/console.h"

// Where the reader's bytes come from: fills `buffer` with at most `capacity`
// bytes and returns the count; 0 means the input has ended.
using input_source = std::size_t (*)(char* buffer, std::size_t capacity);

// Input read a block at a time. Whatever a reader has looked at but not
// taken stays in the block, so the next reply begins exactly where the last
// one stopped: that is all the push-back the replies need.
struct input_reader {
    input_source source;
    const char* next;
    const char* end;
    bool ended;
    // A reply of any length arrives in few system calls; on a terminal a
    // read still returns at the end of each line, so a block never delays a
    // reply. On a cache line's edge, as a copy program's buffer is: the
    // system's copy into the block, most of a long reply's time, is slower
    // into one that starts part-way through a line.
    alignas(64) char block[standard_input_block_size];
};

void input_open(input_reader& input, input_source source);

// True when an unread byte waits at `input.next`. A new block is read only
// when the last one is used up; once the input has ended it stays ended.
bool input_available(input_reader& input);

// The next unread byte, or -1 at the end of the input.
inline int input_peek(input_reader& input) {
    return input_available(input) ? static_cast<unsigned char>(*input.next) : -1;
}

// Takes the byte that input_peek has just shown.
inline void input_skip(input_reader& input) {
    ++input.next;
}
