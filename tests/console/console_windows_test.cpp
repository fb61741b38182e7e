// The Windows console: the clear acts on the console screen buffer itself,
// never on standard output. A pseudo console (the console host without a
// window, so it works with no display) stands in for the user's screen: a
// child process holds it, and the test process attaches to it.

// The pseudo console needs the Windows 10 (1809) declarations.
#ifndef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000006
#endif
#include <windows.h>

#include "console/console.h"
#include "tests/support/disconnected_pipe.h"
#include "tests/support/table_case.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

namespace {

constexpr const char* hold_console_option = "--hold-console";
constexpr SHORT columns = 80;
constexpr SHORT rows = 25;

HANDLE open_console_output() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

std::string this_program() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return {path, length};
}

// Standard output (descriptor 1) into a pipe for as long as it lives; what
// reached it is read when it is let go.
class captured_output {
  public:
    captured_output() {
        int ends[2] = {-1, -1};
        // The mode goes with the descriptor: standard output in text mode,
        // as a program starts with it, and the bytes read back untouched.
        if (_pipe(ends, 4096, _O_TEXT) != 0) {
            return;
        }
        _setmode(ends[0], _O_BINARY);
        read_end_ = ends[0];
        saved_ = _dup(1);
        _dup2(ends[1], 1);
        _close(ends[1]);
    }
    ~captured_output() { (void)release(); }
    captured_output(const captured_output&) = delete;
    captured_output& operator=(const captured_output&) = delete;

    bool ready() const { return read_end_ >= 0 && saved_ >= 0; }

    // Puts standard output back and gives what was written meanwhile.
    std::string release() {
        if (saved_ >= 0) {
            _dup2(saved_, 1);
            _close(saved_);
            saved_ = -1;
        }
        std::string text;
        if (read_end_ >= 0) {
            char block[256];
            for (int got = 0; (got = _read(read_end_, block, sizeof block)) > 0;) {
                text.append(block, static_cast<std::size_t>(got));
            }
            _close(read_end_);
            read_end_ = -1;
        }
        return text;
    }

  private:
    int read_end_ = -1;
    int saved_ = -1;
};

// A screen of 80 by 25 cells that the test process is attached to.
class pseudo_console : public ::testing::Test {
  protected:
    void SetUp() override {
        HANDLE host_input = nullptr;
        HANDLE host_output = nullptr;
        ASSERT_NE(CreatePipe(&host_input, &keyboard_, nullptr, 0), 0);
        ASSERT_NE(CreatePipe(&display_, &host_output, nullptr, 0), 0);
        const HRESULT made =
            CreatePseudoConsole(COORD{columns, rows}, host_input, host_output, 0, &console_);
        // The host keeps its own references to its ends.
        CloseHandle(host_input);
        CloseHandle(host_output);
        ASSERT_EQ(made, S_OK);
        // The host writes what it shows as text with escape sequences; it
        // must be read or the host stalls.
        drain_ = std::thread([pipe = display_] {
            char block[4096];
            DWORD got = 0;
            while (ReadFile(pipe, block, sizeof block, &got, nullptr) != 0 && got > 0) {
            }
        });

        const std::string ready_name =
            "zembrisk_console_test_" + std::to_string(GetCurrentProcessId());
        ready_ = CreateEventA(nullptr, TRUE, FALSE, ready_name.c_str());
        ASSERT_NE(ready_, nullptr);
        ASSERT_TRUE(start_holder(ready_name));
        ASSERT_EQ(WaitForSingleObject(ready_, 30000), WAIT_OBJECT_0) << "the holder never started";

        FreeConsole();
        ASSERT_NE(AttachConsole(holder_.dwProcessId), 0) << "error " << GetLastError();
        attached_ = true;
        screen_ = open_console_output();
        ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
    }

    void TearDown() override {
        if (screen_ != INVALID_HANDLE_VALUE) {
            CloseHandle(screen_);
        }
        if (attached_) {
            FreeConsole();
            // Run by hand from a console, the tests go back to it.
            (void)AttachConsole(ATTACH_PARENT_PROCESS);
        }
        if (holder_.hProcess != nullptr) {
            TerminateProcess(holder_.hProcess, 0);
            WaitForSingleObject(holder_.hProcess, INFINITE);
            CloseHandle(holder_.hProcess);
            CloseHandle(holder_.hThread);
        }
        if (console_ != nullptr) {
            ClosePseudoConsole(console_);
        }
        if (keyboard_ != nullptr) {
            CloseHandle(keyboard_);
        }
        if (display_ != nullptr) {
            // With the host gone its end is closed, and the drain sees the end.
            if (drain_.joinable()) {
                drain_.join();
            }
            CloseHandle(display_);
        }
        if (ready_ != nullptr) {
            CloseHandle(ready_);
        }
    }

    // Every cell to `c` in `attributes`, then one cell under the cursor
    // with attributes of its own.
    void paint(wchar_t c, WORD attributes, COORD cursor, WORD cursor_attributes) {
        const DWORD cells = DWORD{static_cast<DWORD>(columns) * static_cast<DWORD>(rows)};
        DWORD done = 0;
        ASSERT_NE(FillConsoleOutputCharacterW(screen_, c, cells, COORD{0, 0}, &done), 0);
        ASSERT_NE(FillConsoleOutputAttribute(screen_, attributes, cells, COORD{0, 0}, &done), 0);
        ASSERT_NE(FillConsoleOutputAttribute(screen_, cursor_attributes, 1, cursor, &done), 0);
        ASSERT_NE(SetConsoleCursorPosition(screen_, cursor), 0);
    }

    std::wstring characters() {
        std::wstring text(static_cast<std::size_t>(columns) * rows, L'?');
        DWORD got = 0;
        EXPECT_NE(ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()),
                                              COORD{0, 0}, &got),
                  0);
        text.resize(got);
        return text;
    }

    std::vector<WORD> attributes() {
        std::vector<WORD> cells(static_cast<std::size_t>(columns) * rows, 0xffff);
        DWORD got = 0;
        EXPECT_NE(ReadConsoleOutputAttribute(screen_, cells.data(),
                                             static_cast<DWORD>(cells.size()), COORD{0, 0}, &got),
                  0);
        cells.resize(got);
        return cells;
    }

    COORD cursor() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        EXPECT_NE(GetConsoleScreenBufferInfo(screen_, &info), 0);
        return info.dwCursorPosition;
    }

    HANDLE screen_ = INVALID_HANDLE_VALUE;

  private:
    bool start_holder(const std::string& ready_name) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attribute_store_.assign(size, 0);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attribute_store_.data());
        if (InitializeProcThreadAttributeList(list, 1, 0, &size) == 0 ||
            UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                                      sizeof console_, nullptr, nullptr) == 0) {
            return false;
        }
        STARTUPINFOEXA startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.lpAttributeList = list;
        std::string line = "\"" + this_program() + "\" " + hold_console_option + " " + ready_name;
        const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                                            EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                            &startup.StartupInfo, &holder_);
        DeleteProcThreadAttributeList(list);
        return started != 0;
    }

    HPCON console_ = nullptr;
    HANDLE keyboard_ = nullptr;
    HANDLE display_ = nullptr;
    HANDLE ready_ = nullptr;
    std::thread drain_;
    std::vector<unsigned char> attribute_store_;
    PROCESS_INFORMATION holder_{};
    bool attached_ = false;
};

constexpr WORD green_on_red = FOREGROUND_GREEN | BACKGROUND_RED;
// Bright red on blue, the background bright too: the blink bit of old.
constexpr WORD blinking_red_on_blue =
    FOREGROUND_RED | FOREGROUND_INTENSITY | BACKGROUND_BLUE | BACKGROUND_INTENSITY;
constexpr WORD red_on_blue = FOREGROUND_RED | FOREGROUND_INTENSITY | BACKGROUND_BLUE;

TEST_F(pseudo_console, clears_every_cell_to_blanks_in_the_colours_under_the_cursor) {
    paint(L'x', green_on_red, COORD{7, 3}, blinking_red_on_blue);
    // What the program would write next is in other colours again: the
    // clear goes by the cell, not by them.
    ASSERT_NE(SetConsoleTextAttribute(screen_, FOREGROUND_GREEN), 0);

    clear_console();

    EXPECT_EQ(characters(), std::wstring(static_cast<std::size_t>(columns) * rows, L' '));
    const std::vector<WORD> cells = attributes();
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(columns) * rows);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(cells[i], red_on_blue) << "cell " << i % columns << "," << i / columns;
    }
    const COORD home = cursor();
    EXPECT_EQ(home.X, 0);
    EXPECT_EQ(home.Y, 0);
}

TEST_F(pseudo_console, takes_the_colours_from_wherever_the_cursor_is) {
    // The last cell of the screen, and colours without the blink bit, which
    // stay as they are.
    const COORD corner{columns - 1, rows - 1};
    paint(L'#', green_on_red, corner, FOREGROUND_BLUE | BACKGROUND_GREEN);

    clear_console();

    const std::vector<WORD> cells = attributes();
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(columns) * rows);
    EXPECT_EQ(cells.front(), FOREGROUND_BLUE | BACKGROUND_GREEN);
    EXPECT_EQ(cells.back(), FOREGROUND_BLUE | BACKGROUND_GREEN);
    EXPECT_EQ(characters().find_first_not_of(L' '), std::wstring::npos);
}

TEST_F(pseudo_console, goes_to_the_console_and_not_to_standard_output) {
    paint(L'x', green_on_red, COORD{0, 0}, green_on_red);
    captured_output output;
    ASSERT_TRUE(output.ready());

    clear_console();

    EXPECT_EQ(output.release(), "");
    EXPECT_EQ(characters().find_first_not_of(L' '), std::wstring::npos);
}

TEST(clear_console, does_nothing_without_a_console) {
    FreeConsole();
    const HANDLE none = open_console_output();
    ASSERT_EQ(none, INVALID_HANDLE_VALUE) << "still a console after letting it go";
    captured_output output;
    ASSERT_TRUE(output.ready());

    clear_console();

    EXPECT_EQ(output.release(), "");
    (void)AttachConsole(ATTACH_PARENT_PROCESS);
}

// The streams in text mode: each "\n" leaves as a carriage return and a
// line feed, and a failed write gives the runtime's error number.
TEST(standard_output, writes_line_ends_as_carriage_return_and_line_feed) {
    captured_output output;
    ASSERT_TRUE(output.ready());
    EXPECT_EQ(write_standard_output("a\nb\n\n", 5), 0);
    EXPECT_EQ(output.release(), "a\r\nb\r\n\r\n");
}

TEST(standard_output, a_closed_stream_gives_its_error_number) {
    captured_output output;
    ASSERT_TRUE(output.ready());
    _close(1);
    const int error = write_standard_output("x\n", 2);
    (void)output.release();
    EXPECT_EQ(error, EBADF);
    EXPECT_STREQ(system_error_text(EBADF), "Bad file descriptor");
}

// The write end of a pipe whose reader has gone, in each of the ways the
// system tells of it; the owner of the reading end lets it go at once.
struct gone_reader_case {
    const char* name;
    HANDLE (*write_end)();
};

// An anonymous pipe with its read end closed.
HANDLE pipe_with_its_read_end_closed() {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (CreatePipe(&read_end, &write_end, nullptr, 0) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    CloseHandle(read_end);
    return write_end;
}

// A named pipe whose server has disconnected the writer. Under wine a pipe
// from the host whose reader has gone fails a write with the same error.
HANDLE named_pipe_disconnected_by_its_server() {
    return disconnected_pipe_writer(nullptr);
}

using table::PrintTo;

class gone_reader : public ::testing::TestWithParam<gone_reader_case> {};

TEST_P(gone_reader, a_pipe_whose_reader_has_gone_is_a_broken_pipe) {
    HANDLE write_end = GetParam().write_end();
    ASSERT_NE(write_end, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_TEXT);
    ASSERT_GE(fd, 0);
    const int saved = _dup(1);
    ASSERT_GE(saved, 0);
    _dup2(fd, 1);
    _close(fd);

    const int error = write_standard_output("x\n", 2);

    _dup2(saved, 1);
    _close(saved);
    EXPECT_EQ(error, EPIPE) << system_error_text(error);
    EXPECT_STREQ(system_error_text(EPIPE), "Broken pipe");
}

const gone_reader_case gone_reader_cases[] = {
    {"read end closed", pipe_with_its_read_end_closed},
    {"disconnected by the server", named_pipe_disconnected_by_its_server},
};

INSTANTIATE_TEST_SUITE_P(ways_of_telling, gone_reader, ::testing::ValuesIn(gone_reader_cases),
                         table::case_name);

} // namespace

// The same program holds the pseudo console for the tests: it tells it is
// there and waits to be ended.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], hold_console_option) == 0) {
        HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
        if (ready == nullptr) {
            return 1;
        }
        SetEvent(ready);
        Sleep(INFINITE);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
