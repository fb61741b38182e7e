/*
 * Checks the console functions against real descriptors. The clear tests fork a child with or
 * without a controlling terminal, and the parent reads the terminal and standard output
 * separately. The write tests point descriptor 1 of the test process elsewhere or close it, and a
 * fixture puts it back. Reading goes on to the end of the stream, so the parent must close its own
 * copy of a write end first.
 */
#include "console/console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a clear sent to the terminal and to standard output, run in a child
// whose controlling terminal is a fresh pseudo-terminal and whose standard
// output is a pipe.
struct clear_result {
    std::string terminal;
    std::string output;
    int status = -1;
};

// Ends on a read of 0, which a pipe gives once no write end is open, or on an error other than
// EINTR; either way the text read so far is returned.
std::string read_all(int fd) {
    std::string text;
    char block[256];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got > 0) {
            text.append(block, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // A pseudo-terminal whose other side is closed reports EIO once
            // everything written to it has been read.
            return text;
        }
    }
}

clear_result clear_under(const char* term) {
    clear_result result;
    int output[2];
    if (::pipe(output) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        ADD_FAILURE() << "forkpty: " << std::strerror(errno);
        return result;
    }
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        if (term == nullptr) {
            ::unsetenv("TERM");
        } else {
            ::setenv("TERM", term, 1);
        }
        clear_console();
        ::_exit(0);
    }
    ::close(output[1]);
    // The child is reaped before its output is read, so it may write no more than the pipe and the
    // terminal can hold, or both sides could wait for each other.
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.output = read_all(output[0]);
    result.terminal = read_all(terminal);
    ::close(output[0]);
    ::close(terminal);
    return result;
}

TEST(clear_console, sends_blink_off_home_and_erase_to_the_terminal_alone) {
    const clear_result r = clear_under("xterm");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.terminal, "\x1b[25m\x1b[H\x1b[2J");
    EXPECT_EQ(r.output, "");
}

TEST(clear_console, leaves_a_terminal_alone_that_cannot_take_escape_sequences) {
    // The cast gives the list one element type; a bare nullptr beside the strings would not
    // compile.
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(term == nullptr ? "TERM unset" : std::string("TERM=") + term);
        const clear_result r = clear_under(term);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.terminal, "");
        EXPECT_EQ(r.output, "");
    }
}

TEST(clear_console, does_nothing_without_a_controlling_terminal) {
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    // A forked child is no group leader, so setsid gives it a new session without a terminal. TERM
    // names a capable one, which leaves the missing terminal as the reason for silence.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();
        ::dup2(output[1], STDOUT_FILENO);
        ::setenv("TERM", "xterm", 1);
        clear_console();
        ::_exit(0);
    }
    ::close(output[1]);
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
    EXPECT_EQ(read_all(output[0]), "");
    ::close(output[0]);
}

// Standard output pointed elsewhere for the length of one test.
class redirected_output : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ::dup(STDOUT_FILENO);
        ASSERT_GE(saved_, 0);
    }
    // Runs after a failed assertion too, and dup2 works whether the test left descriptor 1 open or
    // closed.
    void TearDown() override {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

  private:
    int saved_ = -1;
};

TEST_F(redirected_output, a_full_device_gives_its_error_number) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ASSERT_EQ(::dup2(full, STDOUT_FILENO), STDOUT_FILENO);
    ::close(full);
    EXPECT_EQ(write_standard_output("x\n", 2), ENOSPC);
    EXPECT_STREQ(system_error_text(ENOSPC), "No space left on device");
}

TEST_F(redirected_output, a_closed_stream_gives_its_error_number) {
    ::close(STDOUT_FILENO);
    EXPECT_EQ(write_standard_output("x\n", 2), EBADF);
}

// A non-blocking pipe takes only what fits and then refuses more for a while:
// the text must still arrive whole and in order.
TEST_F(redirected_output, a_text_larger_than_a_non_blocking_pipe_arrives_whole) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The flag belongs to the open write end, so it survives dup2 and fork. The read end stays
    // blocking, and read_all can wait for more.
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(::dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
    ::close(ends[1]);
    // 300000 bytes are well past the 65536 a Linux pipe holds by default. Byte i is the digit i %
    // 10, so byte 12 is '2'.
    std::string text;
    for (int i = 0; i < 300000; ++i) {
        text += static_cast<char>('0' + i % 10);
    }
    // Writer and reader must run at once: a single process would fill the pipe and never get to
    // empty it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(write_standard_output(text.data(), text.size()));
    }
    ::close(STDOUT_FILENO);
    EXPECT_EQ(read_all(ends[0]), text);
    ::close(ends[0]);
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
}

} // namespace
