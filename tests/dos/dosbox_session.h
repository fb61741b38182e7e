#pragma once

// Runs DOS programs in one headless DOSBox session: each case is a run of
// the program under test through the DOS test runner (RUNCASES.COM), with
// its standard streams pointed at files, keys typed ahead and the screen
// set up as the case asks; what each run left comes back.

#include <cstdint>
#include <string>
#include <vector>

struct dos_case {
    // The runner's flags (see tests/dos/runner/run_cases.cpp), never empty.
    std::string flags = "-";
    // Standard input, for flag i; the keys typed ahead, for flag k.
    std::string input = {};
    std::string keys = {};
    // The command tail after the program's name.
    std::string arguments = {};
};

struct dos_screen {
    int columns = 0;
    int rows = 0;
    int cursor_column = -1;
    int cursor_row = -1;
    // Character and colours of every cell, row by row.
    std::vector<std::uint8_t> cells;

    char character(int row, int column) const;
    std::uint8_t colours(int row, int column) const;
    // A row's characters with trailing blanks removed; rows count from 0.
    std::string row_text(int row) const;
};

struct dos_outcome {
    std::string output;
    std::string error;
    // DOS's termination type (0: the program ended itself) and exit status.
    int termination = -1;
    int status = -1;
    // BIOS clock ticks (18.2 a second) the run took.
    long ticks = 0;
    dos_screen screen;
    // Why there is no outcome; empty when the case ran.
    std::string failure;
};

struct dos_machine {
    std::string runner;  // RUNCASES.COM on the host
    std::string program; // the program each case runs
    std::string cycles = "max";
    // Seconds the whole session may take. A case that waits at the keyboard
    // would hold it for ever; a table's session takes a few seconds, so this
    // leaves a slow two-core machine ample room, and ends well before
    // ctest's limit (tests/dos/CMakeLists.txt) gives no reason at all.
    int time_limit = 180;
};

// The runner and the program from a DOS test's command line (after
// GoogleTest has taken its own options): RUNCASES.COM PROGRAM.COM. False,
// with a word on standard error, when they are not there.
bool machine_from_arguments(int argc, char** argv, dos_machine& machine);

// One outcome per case, in order. A session that fails gives every case
// the failure; one that does not end in time names the case it hung in.
std::vector<dos_outcome> run_in_dosbox(const dos_machine& machine,
                                       const std::vector<dos_case>& cases);
