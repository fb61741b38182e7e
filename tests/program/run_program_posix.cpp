/*
 * Runs the program as a child process whose standard streams are files in a temporary folder,
 * closed descriptors, a full device or a pipe without a reader. run_program writes the input file,
 * lists the stream changes for the child, spawns it, waits, and only then reads the captured files
 * back. The folder and the ignored SIGPIPE are held by local objects, so every return path removes
 * the files and restores the signal handler. Nothing is run ahead here: each request starts its
 * own process when a test asks for it.
 */
#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// The test's own environment, with TERM as the run wants it.
std::vector<std::string> environment_for(const char* term) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        // The "=" is part of the comparison, so variables such as TERMINFO are kept.
        if (std::strncmp(*v, "TERM=", 5) != 0) {
            variables.emplace_back(*v);
        }
    }
    if (term != nullptr) {
        variables.push_back(std::string("TERM=") + term);
    }
    return variables;
}

// The pointers lead into the strings of words, which must outlive the result and stay unchanged
// while it is used. The closing null marks the end of the list, as posix_spawnp expects for both
// arguments and environment.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& w : words) {
        pointers.push_back(w.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A folder of its own for each run's files, gone when the run is over.
struct run_folder {
    std::string path;

    run_folder() {
        std::string pattern = ::testing::TempDir() + "zembrisk_program_XXXXXX";
        // mkdtemp replaces the X's in pattern with the name it chose. On failure path stays empty,
        // which tells run_program to give up and the destructor to remove nothing.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern + "/";
        }
    }
    ~run_folder() {
        if (path.empty()) {
            return;
        }
        // rmdir removes only an empty folder, so every file a run may create has to be named here.
        // Names that were never created, such as output in a run that is not captured, just fail
        // to unlink.
        for (const char* name : {"input", "output", "error"}) {
            ::unlink((path + name).c_str());
        }
        ::rmdir(path.c_str());
    }
    // A copy would remove the same folder a second time.
    run_folder(const run_folder&) = delete;
    run_folder& operator=(const run_folder&) = delete;
};

// A run that writes into a broken pipe must see the failure rather than be
// killed by it: an ignored signal stays ignored in the child.
struct pipe_signal_ignored {
    // The handler belongs to the whole test process, so the old one is kept and put back when the
    // run ends.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);

    pipe_signal_ignored() = default;
    ~pipe_signal_ignored() { (void)std::signal(SIGPIPE, previous); }
    pipe_signal_ignored(const pipe_signal_ignored&) = delete;
    pipe_signal_ignored& operator=(const pipe_signal_ignored&) = delete;
};

run_result failed(const std::string& why) {
    run_result r;
    r.failure = why;
    return r;
}

} // namespace

run_result run_program(const run_request& request) {
    if (request.command.empty()) {
        return failed("no program to run");
    }
    const run_folder folder;
    if (folder.path.empty()) {
        return failed(std::string("mkdtemp: ") + std::strerror(errno));
    }
    const pipe_signal_ignored quiet_pipe;
    const std::string input_path = folder.path + "input";
    const std::string output_path = folder.path + "output";
    const std::string error_path = folder.path + "error";
    write_file(input_path, request.input);

    // These actions are only recorded here; the child carries them out, in this order, before the
    // program starts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.input_from == input_kind::closed) {
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_path.c_str(), O_RDONLY, 0);
    }
    int pipe_ends[2] = {-1, -1};
    switch (request.output_to) {
    case output_kind::captured:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case output_kind::full_device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case output_kind::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    case output_kind::broken_pipe:
        // The read end is closed before the child starts, so the pipe has no reader and the
        // program's first write to it fails.
        if (::pipe(pipe_ends) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return failed(std::string("pipe: ") + std::strerror(errno));
        }
        ::close(pipe_ends[0]);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // Its own session: no controlling terminal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    // The request is const, but the argument list needs writable characters, so the words are
    // copied first.
    std::vector<std::string> words = request.command;
    std::vector<char*> argv = pointers_to(words);
    std::vector<std::string> variables = environment_for(request.term);
    std::vector<char*> envp = pointers_to(variables);

    pid_t child = -1;
    // posix_spawnp returns the error number itself, which is why the message below uses spawned
    // and not errno.
    const int spawned =
        ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipe_ends[1] >= 0) {
        ::close(pipe_ends[1]);
    }
    if (spawned != 0) {
        return failed("cannot start " + words[0] + ": " + std::strerror(spawned));
    }
    int wait_status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it tried again.
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }

    run_result r;
    r.output = request.output_to == output_kind::captured ? read_file(output_path) : "";
    r.error = read_file(error_path);
    // A child killed by a signal has no exit status, so it gets 128 plus the signal number, as
    // shells report it: signal 11 gives 139.
    r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return r;
}

void run_programs_ahead(const std::vector<run_request>& /*requests*/) {}

const char* cannot_run_here(const run_request& /*request*/) {
    return nullptr;
}

// Text streams on POSIX systems write "\n" unchanged.
std::string with_platform_line_ends(const std::string& text) {
    return text;
}
