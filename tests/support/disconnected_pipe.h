#pragma once

// Windows only: a pipe whose reader has let go of it by disconnecting.

#include <atomic>
#include <string>

#include <windows.h>

// The writing end of a named pipe whose server has disconnected it, or
// INVALID_HANDLE_VALUE. `attributes` may make the handle inheritable.
inline HANDLE disconnected_pipe_writer(SECURITY_ATTRIBUTES* attributes) {
    static std::atomic<unsigned> made{0};
    const std::string name = R"(\\.\pipe\zembrisk_test_)" + std::to_string(GetCurrentProcessId()) +
                             "_" + std::to_string(made++);
    HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                     1, 4096, 4096, 0, nullptr);
    if (server == INVALID_HANDLE_VALUE) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE writer =
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, attributes, OPEN_EXISTING, 0, nullptr);
    if (writer != INVALID_HANDLE_VALUE && DisconnectNamedPipe(server) == 0) {
        CloseHandle(writer);
        writer = INVALID_HANDLE_VALUE;
    }
    CloseHandle(server);
    return writer;
}
