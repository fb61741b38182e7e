#pragma once

#include <cstddef>

// Platform services of the program, behind one narrow interface. Each
// platform has its own source file; nothing else in the program talks to the
// operating system.

// Clears the screen the user is looking at and homes the cursor. It goes to
// the console itself, never through standard output, and does nothing where
// there is no console that can take it.
void clear_console();

// How many bytes of standard input one read asks for at most. A reply of
// any length streams through a block of this size, so each platform sizes
// it to the memory it can spare (on DOS, code, data and stack share one
// 64 KiB segment): console/CMakeLists.txt chooses it for each.
inline constexpr std::size_t standard_input_block_size = ZEMBRISK_INPUT_BLOCK_SIZE;

// Reads at most `capacity` bytes of standard input into `buffer`. Returns the
// count read; 0 means the end of the input (a read error is taken as the end).
std::size_t read_standard_input(char* buffer, std::size_t capacity);

// Writes all `length` bytes, unbuffered, in text mode (so "\n" becomes the
// platform's line end). Returns 0, or the system's error number when the
// bytes could not all be written.
int write_standard_output(const char* text, std::size_t length);
int write_standard_error(const char* text, std::size_t length);

// The system's wording for an error number from the writes above.
const char* system_error_text(int error);

// Ends the process at once with `status`, without running anything else.
[[noreturn]] void exit_process(int status);
