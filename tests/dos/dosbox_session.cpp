/*
 * Runs a batch of cases of a DOS program in one DOSBox session and gives one outcome per case, in
 * the same order. A temporary folder, mounted as drive C, carries the data both ways: the
 * programs, a plan and a numbered folder of input per case go in, and marks, output and screen
 * come back. run_in_dosbox fills it, starts DOSBox through the shell with a time limit, then reads
 * the results. A failure of the whole session is given to each case; otherwise a case fails by
 * itself.
 */
#include "dosbox_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <sys/wait.h>

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// A 160 KiB floppy with one free cluster of 512 bytes and every other one
// marked bad. The runner fills the free one before the run, so that the
// program's first byte finds the disk full. (An empty disk will not do:
// DOSBox only notices that a disk is full when a file grows past the end
// of a cluster.)
std::string full_floppy() {
    constexpr std::size_t sector = 512;
    std::string image(320 * sector, '\0');
    const unsigned char boot[] = {0xeb,       0x3c,     0x90, 'Z',        'E',      'M', 'B', 'R',
                                  'I',        'S',      'K',  512 & 0xff, 512 >> 8,
                                  1,             // sectors per cluster
                                  1,          0, // reserved sectors
                                  2,             // copies of the allocation table
                                  64,         0, // root directory entries
                                  320 & 0xff, 320 >> 8,
                                  0xfe,          // one side, eight sectors a track
                                  1,          0, // sectors per table
                                  8,          0,        1,    0,          0,        0,   0,   0};
    image.replace(0, sizeof boot, reinterpret_cast<const char*>(boot), sizeof boot);
    image[510] = '\x55';
    image[511] = '\xaa';
    // One boot sector, two tables of one sector each and 64 root entries of 32 bytes (four
    // sectors) take 7, and 320 - 7 = 313.
    constexpr int clusters = 313; // the 320 sectors less boot, tables and root
    for (std::size_t table = 0; table < 2; ++table) {
        const std::size_t at = (1 + table) * sector;
        // Entries are 12 bits, two of them in three bytes, so a call must keep its neighbour's
        // half of the shared byte. For n = 3 the entry starts at byte 4 (9 / 2): with 0xff7 the
        // high half of byte 4 becomes 7 and byte 5 becomes 0xff.
        auto set = [&](int n, unsigned value) {
            const std::size_t byte = at + static_cast<std::size_t>(n) * 3 / 2;
            auto low = static_cast<unsigned char>(image[byte]);
            auto high = static_cast<unsigned char>(image[byte + 1]);
            if (n % 2 == 0) {
                low = static_cast<unsigned char>(value);
                high = static_cast<unsigned char>((high & 0xf0u) | (value >> 8));
            } else {
                low = static_cast<unsigned char>((low & 0x0fu) | ((value & 0x0fu) << 4));
                high = static_cast<unsigned char>(value >> 4);
            }
            image[byte] = static_cast<char>(low);
            image[byte + 1] = static_cast<char>(high);
        };
        set(0, 0xffe);
        set(1, 0xfff);
        // Clusters are numbered from 2, so 313 of them end at 314. Entry 2 is skipped and stays 0,
        // which marks it free.
        for (int n = 3; n < 2 + clusters; ++n) {
            set(n, 0xff7);
        }
    }
    return image;
}

int parse_int(std::istream& in) {
    int n = -1;
    in >> n;
    return n;
}

// Four bytes of size and cursor come before the cells; with fewer than four the screen keeps its
// default values. Casting through unsigned char keeps values over 127 from turning negative.
dos_screen read_screen(const std::string& bytes) {
    dos_screen s;
    if (bytes.size() < 4) {
        return s;
    }
    s.columns = static_cast<unsigned char>(bytes[0]);
    s.rows = static_cast<unsigned char>(bytes[1]);
    s.cursor_column = static_cast<unsigned char>(bytes[2]);
    s.cursor_row = static_cast<unsigned char>(bytes[3]);
    s.cells.assign(bytes.begin() + 4, bytes.end());
    return s;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<dos_outcome> all_failed(std::size_t count, const std::string& why) {
    std::vector<dos_outcome> outcomes(count);
    for (dos_outcome& o : outcomes) {
        o.failure = why;
    }
    return outcomes;
}

// Where a session that ran out of time stood: the runner marks each case
// as it begins (BEGUN) and ends (RC) it.
std::string where_it_stood(const fs::path& work, const std::vector<dos_case>& cases) {
    // Counts from folder 0 up to the first without the mark. With BEGUN in 0, 1 and 2 the count is
    // 3 and the last case to begin is 2.
    std::size_t begun = 0;
    while (begun < cases.size() && fs::exists(work / std::to_string(begun) / "BEGUN")) {
        ++begun;
    }
    if (begun == 0) {
        return "no case had begun";
    }
    const std::size_t last = begun - 1;
    const dos_case& c = cases[last];
    std::string what = "case " + std::to_string(last) + " of " + std::to_string(cases.size()) +
                       " (runner flags \"" + c.flags + "\", arguments \"" + c.arguments + "\")";
    if (fs::exists(work / std::to_string(last) / "RC")) {
        return "the last case to begin, " + what + ", had ended";
    }
    return what + " had begun and not ended";
}

} // namespace

bool machine_from_arguments(int argc, char** argv, dos_machine& machine) {
    if (argc != 3) {
        (void)std::fprintf(stderr, "usage: %s RUNCASES.COM PROGRAM.COM\n", argv[0]);
        return false;
    }
    machine.runner = argv[1];
    machine.program = argv[2];
    return true;
}

// A cell is two bytes, the character and then its colours: with 80 columns, row 1, column 2 is at
// 2 * (80 + 2) = 164 and its colours at 165. Past the stored cells, as on an empty screen, the
// result is a zero character.
char dos_screen::character(int row, int column) const {
    const auto at = static_cast<std::size_t>(2 * (row * columns + column));
    return at < cells.size() ? static_cast<char>(cells[at]) : '\0';
}

std::uint8_t dos_screen::colours(int row, int column) const {
    const auto at = static_cast<std::size_t>(2 * (row * columns + column) + 1);
    return at < cells.size() ? cells[at] : 0;
}

std::string dos_screen::row_text(int row) const {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        text += character(row, column);
    }
    // In a row of blanks the search finds nothing, and npos + 1 wraps to 0, which gives an empty
    // text.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<dos_outcome> run_in_dosbox(const dos_machine& machine,
                                       const std::vector<dos_case>& cases) {
    temporary_folder work("zembrisk_dos_");
    work.keep = std::getenv("ZEMBRISK_KEEP_DOS_RUNS") != nullptr;
    if (work.path.empty()) {
        return all_failed(cases.size(), "no folder for the session");
    }
    std::error_code error;
    fs::copy_file(machine.runner, work.path / "RUNCASES.COM", error);
    fs::copy_file(machine.program, work.path / "PROGRAM.COM", error);
    if (error) {
        return all_failed(cases.size(), "cannot copy the programs: " + error.message());
    }

    std::string plan;
    bool full_disk = false;
    // The index names the case's folder and starts its line in the plan, and the results are found
    // by it again after the run.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const dos_case& c = cases[i];
        const std::string name = std::to_string(i);
        fs::create_directory(work.path / name);
        write_file(work.path / name / "IN", c.input);
        write_file(work.path / name / "KEYS", c.keys);
        plan += name + " " + c.flags + " C:\\PROGRAM.COM " + c.arguments + "\r\n";
        full_disk = full_disk || c.flags.find('f') != std::string::npos;
    }
    write_file(work.path / "PLAN", plan);

    std::string mounts = "mount c \"" + work.path.string() + "\"";
    if (full_disk) {
        write_file(work.path / "FULL.IMG", full_floppy());
        mounts += "\nimgmount d \"" + (work.path / "FULL.IMG").string() + "\" -t floppy";
    }
    std::string conf = read_file(ZEMBRISK_DOS_SESSION_CONF);
    // The cycles go in first, so the mount lines, which hold the folder's path, are not searched
    // for that marker.
    conf = replaced(replaced(conf, "@CYCLES@", machine.cycles), "@MOUNTS@", mounts);
    write_file(work.path / "dosbox.conf", conf);

    // HOME in the work folder: DOSBox writes a configuration of its own
    // there on its first start. Past the limit, timeout ends DOSBox with
    // status 124, or kills it (137) if it will not end.
    const std::string limit = std::to_string(machine.time_limit);
    const std::string command = "cd '" + work.path.string() + "' && HOME='" + work.path.string() +
                                "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 " +
                                limit + " dosbox -conf dosbox.conf -exit >dosbox.log 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        // A shell ended by a signal has no exit code; -1 then matches neither code of the time
        // limit and leads to the general failure below.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 124 || code == 137) {
            return all_failed(cases.size(), "DOSBox did not finish within " + limit +
                                                " s: a case waited for input? " +
                                                where_it_stood(work.path, cases));
        }
        return all_failed(cases.size(),
                          "DOSBox failed: " + read_file(work.path / "dosbox.log").substr(0, 2000));
    }

    std::vector<dos_outcome> outcomes(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path folder = work.path / std::to_string(i);
        dos_outcome& o = outcomes[i];
        std::istringstream rc(read_file(folder / "RC"));
        // An RC that is empty or begins with "exec" fails this case alone, and the others are
        // still read.
        if (rc.str().empty() || rc.str().rfind("exec", 0) == 0) {
            o.failure = "the runner did not run the case: " + rc.str();
            continue;
        }
        // The reads must follow the order of the numbers in RC: "0 3 41" gives termination 0,
        // status 3 and 41 ticks.
        o.termination = parse_int(rc);
        o.status = parse_int(rc);
        rc >> o.ticks;
        o.output = read_file(folder / "OUT");
        o.error = read_file(folder / "ERR");
        o.screen = read_screen(read_file(folder / "SCREEN"));
    }
    return outcomes;
}
