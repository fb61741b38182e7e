#include "console/console.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <io.h>

#include <windows.h>

namespace {

constexpr int standard_input = 0;
constexpr int standard_output = 1;
constexpr int standard_error = 2;

unsigned at_most_int_max(std::size_t length) {
    constexpr auto limit = static_cast<std::size_t>(INT_MAX);
    return static_cast<unsigned>(length < limit ? length : limit);
}

// The runtime's table of system errors has no entry for a pipe whose
// reader has gone and calls it an invalid argument; it is a broken pipe, as
// everywhere else. The system tells it three ways: a pipe being closed
// (ERROR_NO_DATA), one already ended (ERROR_BROKEN_PIPE), and one whose
// server end has disconnected it (ERROR_PIPE_NOT_CONNECTED, which is also
// what wine gives when the reader of a pipe from the host has gone).
int error_of_failed_write() {
    const unsigned long system_error = _doserrno;
    if (system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE ||
        system_error == ERROR_PIPE_NOT_CONNECTED) {
        return EPIPE;
    }
    return errno;
}

// Returns 0 or the error number. The streams stay in text mode, so each
// "\n" reaches the file or the console as a carriage return and a line feed.
int write_all(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        _doserrno = 0;
        const int written = _write(fd, text, at_most_int_max(length));
        if (written < 0) {
            return error_of_failed_write();
        }
        if (written == 0) {
            return ENOSPC;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The colours under the cursor are the ones the screen is cleared to, with
// the blink bit (which doubles as bright background) taken out.
WORD attributes_at_cursor(HANDLE console, const CONSOLE_SCREEN_BUFFER_INFO& info) {
    WORD attributes = info.wAttributes;
    DWORD count = 0;
    if (ReadConsoleOutputAttribute(console, &attributes, 1, info.dwCursorPosition, &count) == 0 ||
        count != 1) {
        attributes = info.wAttributes;
    }
    return static_cast<WORD>(attributes & ~static_cast<WORD>(BACKGROUND_INTENSITY));
}

} // namespace

void clear_console() {
    // The console buffer itself, whatever standard output was redirected to.
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(console, &info) != 0) {
        const WORD attributes = attributes_at_cursor(console, info);
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        const COORD origin{0, 0};
        DWORD done = 0;
        FillConsoleOutputCharacterW(console, L' ', cells, origin, &done);
        FillConsoleOutputAttribute(console, attributes, cells, origin, &done);
        SetConsoleCursorPosition(console, origin);
    }
    CloseHandle(console);
}

std::size_t read_standard_input(char* buffer, std::size_t capacity) {
    const int got = _read(standard_input, buffer, at_most_int_max(capacity));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

int write_standard_output(const char* text, std::size_t length) {
    return write_all(standard_output, text, length);
}

int write_standard_error(const char* text, std::size_t length) {
    return write_all(standard_error, text, length);
}

const char* system_error_text(int error) {
    static char text[256];
    if (strerror_s(text, sizeof text, error) != 0) {
        text[0] = '\0';
    }
    return text;
}

void exit_process(int status) {
    std::_Exit(status);
}
