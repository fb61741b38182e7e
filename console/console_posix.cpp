#include "console/console.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Blink off, cursor home, erase the whole display.
constexpr char clear_sequence[] = "\x1b[25m\x1b[H\x1b[2J";

// A terminal that is not known to be dumb is taken to understand the ANSI
// sequences; without TERM nothing is known about it at all.
bool terminal_takes_escapes() {
    const char* term = std::getenv("TERM");
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

std::size_t at_most_ssize_max(std::size_t length) {
    constexpr auto limit = static_cast<std::size_t>(SSIZE_MAX);
    return length < limit ? length : limit;
}

// A stream may have been left non-blocking by whoever started us; that it
// cannot take or give a byte right now is no failure, so wait until it can.
void wait_until_ready(int fd, short events) {
    pollfd stream{fd, events, 0};
    while (::poll(&stream, 1, -1) < 0 && errno == EINTR) {
    }
}

bool must_wait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Returns 0 or the error number. A signal or a full pipe may cut a write
// short; the rest is written by the next round.
int write_all(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, at_most_ssize_max(length));
        if (written < 0) {
            if (must_wait(errno)) {
                wait_until_ready(fd, POLLOUT);
            } else if (errno != EINTR) {
                return errno;
            }
            continue;
        }
        if (written == 0) {
            return EIO;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

void clear_console() {
    if (!terminal_takes_escapes()) {
        return;
    }
    // The controlling terminal itself, so that the screen is cleared even
    // when standard output goes elsewhere, and no escape sequence ever lands
    // in a redirected transcript.
    const int terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return;
    }
    // A terminal that cannot take the sequence leaves nothing to be done.
    (void)write_all(terminal, clear_sequence, sizeof clear_sequence - 1);
    (void)::close(terminal);
}

std::size_t read_standard_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, at_most_ssize_max(capacity));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (must_wait(errno)) {
            wait_until_ready(STDIN_FILENO, POLLIN);
        } else if (errno != EINTR) {
            return 0;
        }
    }
}

int write_standard_output(const char* text, std::size_t length) {
    return write_all(STDOUT_FILENO, text, length);
}

int write_standard_error(const char* text, std::size_t length) {
    return write_all(STDERR_FILENO, text, length);
}

const char* system_error_text(int error) {
    return std::strerror(error);
}

void exit_process(int status) {
    std::_Exit(status);
}
