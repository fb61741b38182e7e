// The web page's console: the page's script (console/web/zembrisk.js)
// stands in for the operating system. The module imports the four services
// below from it and nothing else; a read that finds no byte waiting
// suspends the whole run until the page has one (console/web/).

#include <cstddef>

#include "console/console.h"

namespace {

// The streams as the page's script tells them apart.
constexpr int standard_output = 1;
constexpr int standard_error = 2;

} // namespace

extern "C" {

[[clang::import_module("zembrisk"), clang::import_name("clear")]] void page_clear();
[[clang::import_module("zembrisk"), clang::import_name("read")]] std::size_t
page_read(char* buffer, std::size_t capacity);
[[clang::import_module("zembrisk"), clang::import_name("write")]] void
page_write(int stream, const char* text, std::size_t length);
// Never comes back: the script ends the run by throwing through the module.
[[clang::import_module("zembrisk"), clang::import_name("exit")]] void page_exit(int status);
}

void clear_console() {
    page_clear();
}

std::size_t read_standard_input(char* buffer, std::size_t capacity) {
    return page_read(buffer, capacity);
}

// The page keeps whatever it is given: a write cannot fail there.
int write_standard_output(const char* text, std::size_t length) {
    page_write(standard_output, text, length);
    return 0;
}

int write_standard_error(const char* text, std::size_t length) {
    page_write(standard_error, text, length);
    return 0;
}

const char* system_error_text(int /*error*/) {
    return "Write error";
}

void exit_process(int status) {
    page_exit(status);
    __builtin_trap();
}
