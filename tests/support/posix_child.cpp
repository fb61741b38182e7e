/*
 * Sets up and starts one child process for a test run. The open_child functions fill a child_setup
 * with descriptors or a terminal name and record what they open in open_files; start_child then
 * forks, and the child installs those descriptors as its standard streams before executing the
 * command. Every descriptor is opened close-on-exec, so only the dup2 copies on 0, 1 and 2 reach
 * the program. Nothing here closes the parent's copies of the child's ends after the fork: they
 * stay open until the open_files record goes or its owner closes them, and a pipe shows no end of
 * file while a writing end is open.
 */
#include "posix_child.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pointers borrow the strings' own storage, so `words` must stay alive and unchanged while
// they are in use. The closing null is what exec needs to find the end.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& w : words) {
        pointers.push_back(w.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A descriptor among the standard three would be overwritten by the
// others' dup2 (or, dup2'd onto itself, keep its close-on-exec flag): move
// it above them first.
int out_of_the_way(int fd) {
    // F_DUPFD_CLOEXEC picks the lowest free number from 3 up: a pipe end that landed on 1 becomes,
    // say, 5, while 7 or -1 comes back as it is.
    return fd >= 0 && fd <= STDERR_FILENO ? ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : fd;
}

// Installs `from` as `to`, or closes `to` when there is nothing to install.
void install(int from, int to) {
    if (from < 0) {
        ::close(to);
    } else if (::dup2(from, to) < 0) {
        ::_exit(125);
    }
}

// Zero leaves the inherited limit alone; otherwise soft and hard limits are both set, so the
// program cannot raise its own again without privilege.
void limit(int resource, std::uint64_t bytes) {
    if (bytes != 0) {
        const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        ::setrlimit(resource, &value);
    }
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_the_program(const child_setup& setup, char* const* argv, char** envp) {
    ::setsid();
    // All three are moved before the first install, since installing one could overwrite another
    // that is still waiting.
    int input = out_of_the_way(setup.input);
    int output = out_of_the_way(setup.output);
    const int error = out_of_the_way(setup.error);
    if (!setup.terminal.empty()) {
        // The first terminal a session leader opens becomes its controlling
        // terminal.
        input = out_of_the_way(::open(setup.terminal.c_str(), O_RDWR | O_CLOEXEC));
        if (input < 0) {
            ::_exit(125);
        }
        output = input;
    }
    install(input, STDIN_FILENO);
    install(output, STDOUT_FILENO);
    install(error, STDERR_FILENO);

    struct sigaction action {};
    // An ignored signal stays ignored across exec, so the default is set explicitly too; otherwise
    // the run would inherit whatever the test process had.
    action.sa_handler = setup.signals_ignored ? SIG_IGN : SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    limit(RLIMIT_AS, setup.address_space_limit);
    limit(RLIMIT_STACK, setup.stack_limit);
    // execvp takes both its PATH and the new program's environment from `environ`.
    environ = envp;
    ::execvp(argv[0], argv);
    ::_exit(127);
}

// A pipe whose two ends the run's files keep.
bool open_pipe(open_files& files, int& read_end, int& write_end) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    read_end = files.keep(ends[0]);
    write_end = files.keep(ends[1]);
    return true;
}

// One end of a connected pair of sockets, the other end already closed.
int socket_with_its_peer_gone(open_files& files) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return -1;
    }
    ::close(ends[1]);
    return files.keep(ends[0]);
}

} // namespace

open_files::~open_files() {
    for (const int fd : fds) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Accepts the -1 of a failed open as well, which lets callers wrap the open call directly; the
// destructor skips negative entries.
int open_files::keep(int fd) {
    fds.push_back(fd);
    return fd;
}

int open_files::release(int fd) {
    std::replace(fds.begin(), fds.end(), fd, -1);
    return fd;
}

void open_files::close_now(int& fd) {
    if (fd < 0) {
        return;
    }
    // Forgetting the number before closing it keeps the destructor from closing it again, when it
    // might already belong to another file.
    std::replace(fds.begin(), fds.end(), fd, -1);
    ::close(fd);
    fd = -1;
}

bool open_child_input(input_kind kind, const std::string& folder, open_files& files,
                      child_setup& setup, int& writer, int& terminal_master) {
    switch (kind) {
    case input_kind::pipe:
        return open_pipe(files, setup.input, writer);
    case input_kind::closed:
        // setup.input keeps its -1, which makes the child close the stream.
        return true;
    case input_kind::empty_device:
        setup.input = files.keep(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        return setup.input >= 0;
    case input_kind::directory:
        setup.input = files.keep(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return setup.input >= 0;
    case input_kind::terminal:
        terminal_master = files.keep(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (terminal_master < 0 || ::grantpt(terminal_master) != 0 ||
            ::unlockpt(terminal_master) != 0 || ::ptsname(terminal_master) == nullptr) {
            return false;
        }
        setup.terminal = ::ptsname(terminal_master);
        return true;
    }
    return false;
}

bool open_child_output(output_kind kind, const std::string& path, open_files& files,
                       child_setup& setup, int& reader) {
    switch (kind) {
    case output_kind::captured:
        setup.output =
            files.keep(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        return setup.output >= 0;
    case output_kind::closed:
    case output_kind::terminal:
        // For a terminal the child replaces this -1 with the descriptor it opens for input.
        return true;
    case output_kind::full_device:
        setup.output = files.keep(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        return setup.output >= 0;
    case output_kind::pipe_closed_early:
    case output_kind::pipe_closed_at_start:
        if (!open_pipe(files, reader, setup.output)) {
            return false;
        }
        if (kind == output_kind::pipe_closed_at_start) {
            files.close_now(reader);
        }
        return true;
    case output_kind::connection_closed_at_start:
        setup.output = socket_with_its_peer_gone(files);
        return setup.output >= 0;
    }
    return false;
}

bool open_child_error(error_kind kind, const std::string& path, open_files& files,
                      child_setup& setup) {
    if (kind == error_kind::closed) {
        return true;
    }
    setup.error = files.keep(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    return setup.error >= 0;
}

std::vector<std::string> environment_for(const char* term) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        // The "=" is part of the comparison, so a variable such as TERMINFO is kept.
        if (std::strncmp(*v, "TERM=", 5) != 0) {
            variables.emplace_back(*v);
        }
    }
    if (term != nullptr) {
        variables.push_back(std::string("TERM=") + term);
    }
    return variables;
}

pid_t start_child(const child_setup& setup, std::vector<std::string>& words,
                  std::vector<std::string>& variables) {
    // Both arrays are built before the fork because allocating memory is not async-signal-safe.
    std::vector<char*> argv = pointers_to(words);
    std::vector<char*> envp = pointers_to(variables);
    const pid_t child = ::fork();
    if (child == 0) {
        become_the_program(setup, argv.data(), envp.data());
    }
    return child;
}
