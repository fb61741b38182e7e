// The program on the DOS screen, in DOSBox: what video memory (B800:0000)
// and the cursor show after each run, with replies typed ahead into the
// BIOS keyboard buffer or read from a file; and the runs whose outcome only
// DOS has: Ctrl-Z and a million-digit reply in the few KiB of its segment.
// One table; all of it runs in one DOSBox session.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dos/dosbox_session.h"
#include "tests/support/dialogue.h"
#include "tests/support/fault_report.h"
#include "tests/support/line_ends.h"

namespace {

dos_machine machine;

using dialogue::blanks;
using dialogue::cps_question;
using dialogue::size_question;

// Rows 1 to 9: the banner.
const std::vector<std::string> banner_rows = {
    "", blanks + dialogue::title,        "", blanks + dialogue::credit,
    "", blanks + dialogue::distribution, "", "",
    ""};

// The result line as a screen row shows it.
std::string result(const std::string& value, const std::string& unit) {
    std::string line = dialogue::result(value, unit);
    line.pop_back();
    return line;
}

std::vector<std::string> banner_then(const std::vector<std::string>& rows) {
    std::vector<std::string> all = banner_rows;
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

// Line `index` of a fault report, as a screen row shows it.
std::string fault_row(const std::string& name, std::size_t index) {
    const std::string report = fault_report(name);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < index; ++i) {
        begin = report.find('\n', begin) + 1;
    }
    return report.substr(begin, report.find('\n', begin) - begin);
}

// A fault report as a DOS file holds it.
std::string fault(const std::string& name) {
    return with_crlf(fault_report(name));
}

// The mode's own colours, light grey on black; and the painted screen's
// cursor cell (blinking yellow on blue) without its blink.
constexpr std::uint8_t plain = 0x07;
constexpr std::uint8_t cursor_cell_unblinking = 0x1e;

struct screen_case {
    std::string name;
    dos_case run;
    // The screen from its first row down; every other row is blank.
    std::vector<std::string> rows;
    // Where the cursor ends, counted from row 1 and column 1.
    int cursor_row;
    int cursor_column;
    std::uint8_t colours = plain;
    int columns = 80;
    int screen_rows = 25;
    // What standard error received, when it went to a file.
    std::optional<std::string> error = "";
    int status = 0;
};

// The runner's flags: i input from a file, k keys typed ahead, o output to
// a file, f output to a full disk, x output closed, e standard error on the
// screen, p the screen painted first, 4 and 5 the 40x25 and 80x50 modes, h
// careless services, s the screen kept.
std::vector<screen_case> screen_cases() {
    const std::string plain_replies = "900 12\r\n";
    const std::vector<std::string> no_rows;
    return {
        {.name = "banner_prompts_and_result_rows",
         .run = {.flags = "is", .input = plain_replies},
         .rows = banner_then({size_question, cps_question, result("1.250000", "minutes")}),
         .cursor_row = 13,
         .cursor_column = 1},
        {.name = "cleared_in_the_cursor_cells_colours_without_blink",
         .run = {.flags = "pis", .input = plain_replies},
         .rows = banner_then({size_question, cps_question, result("1.250000", "minutes")}),
         .cursor_row = 13,
         .cursor_column = 1,
         .colours = cursor_cell_unblinking},
        {.name = "cleared_with_standard_output_redirected",
         .run = {.flags = "pios", .input = plain_replies},
         .rows = no_rows,
         .cursor_row = 1,
         .cursor_column = 1,
         .colours = cursor_cell_unblinking},
        {.name = "every_row_of_80_by_50_cleared",
         .run = {.flags = "5pios", .input = plain_replies},
         .rows = no_rows,
         .cursor_row = 1,
         .cursor_column = 1,
         .colours = cursor_cell_unblinking,
         .screen_rows = 50},
        {.name = "every_column_of_40_by_25_cleared",
         .run = {.flags = "4pios", .input = plain_replies},
         .rows = no_rows,
         .cursor_row = 1,
         .cursor_column = 1,
         .colours = cursor_cell_unblinking,
         .columns = 40},
        {.name = "fault_report_below_the_prompts",
         .run = {.flags = "ies", .input = "100 0\r\n"},
         .rows = banner_then({size_question, cps_question, fault_row("Divide by 0", 0),
                              fault_row("Divide by 0", 1)}),
         .cursor_row = 14,
         .cursor_column = 1,
         .error = std::nullopt,
         .status = 3},

        // Typed replies: the console echoes each and its Enter, and the
        // program's own line end leaves an empty row after it.
        {.name = "typed_replies",
         .run = {.flags = "ks", .keys = "900\r12\r"},
         .rows = banner_then(
             {size_question + "900", "", cps_question + "12", "", result("1.250000", "minutes")}),
         .cursor_row = 15,
         .cursor_column = 1},
        {.name = "enter_alone_keeps_the_question_waiting",
         .run = {.flags = "ks", .keys = "\r900\r12\r"},
         .rows = banner_then(
             {size_question, "900", "", cps_question + "12", "", result("1.250000", "minutes")}),
         .cursor_row = 16,
         .cursor_column = 1},
        {.name = "one_typed_line_answers_both",
         .run = {.flags = "ks", .keys = "625 1\r"},
         .rows = banner_then(
             {size_question + "625 1", "", cps_question, result("10.416667", "minutes")}),
         .cursor_row = 14,
         .cursor_column = 1},

        // Ctrl-Z ends text on DOS, in a file or typed.
        {.name = "control_z_in_a_file_ends_the_input",
         .run = {.flags = "is",
                 .input = "900\x1a"
                          "12\r\n"},
         .rows = banner_then({size_question, cps_question}),
         .cursor_row = 12,
         .cursor_column = 1,
         .error = fault("Domain"),
         .status = 3},
        {.name = "typed_control_z_ends_the_input",
         .run = {.flags = "ks", .keys = "900\r\x1a\r"},
         // DOSBox's console echoes the character itself, where DOS's
         // writes ^Z.
         .rows = banner_then({size_question + "900", "", cps_question + "\x1a", ""}),
         .cursor_row = 14,
         .cursor_column = 1,
         .error = fault("Domain"),
         .status = 3},

        // Video and DOS services that keep only their results, as some
        // BIOSes and resident programs do, change nothing the program does.
        {.name = "careless_services_typed_replies",
         .run = {.flags = "hks", .keys = "625 1\r"},
         .rows = banner_then(
             {size_question + "625 1", "", cps_question, result("10.416667", "minutes")}),
         .cursor_row = 14,
         .cursor_column = 1},
        {.name = "careless_services_fault_report",
         .run = {.flags = "hpies", .input = "100 0\r\n"},
         .rows = banner_then({size_question, cps_question, fault_row("Divide by 0", 0),
                              fault_row("Divide by 0", 1)}),
         .cursor_row = 14,
         .cursor_column = 1,
         .colours = cursor_cell_unblinking,
         .error = std::nullopt,
         .status = 3},

        // Bounded memory: a million digits stream through the few KiB the
        // segment can spare. 600 bytes at 10 CPS: one minute.
        {.name = "a_million_digit_reply",
         .run = {.flags = "is", .input = "600." + std::string(999997, '0') + " 10\r\n"},
         .rows = banner_then({size_question, cps_question, result("1.000000", "minutes")}),
         .cursor_row = 13,
         .cursor_column = 1},
    };
}

std::vector<dos_outcome> outcomes;

class dos_screen_run : public ::testing::TestWithParam<std::size_t> {};

TEST_P(dos_screen_run, shows_what_the_case_says) {
    const screen_case c = screen_cases()[GetParam()];
    ASSERT_LT(GetParam(), outcomes.size()) << "the session did not run";
    const dos_outcome& o = outcomes[GetParam()];
    ASSERT_EQ(o.failure, "");
    EXPECT_EQ(o.termination, 0) << "DOS ended the program";
    EXPECT_EQ(o.status, c.status);
    if (c.error) {
        EXPECT_EQ(o.error, *c.error);
    }

    const dos_screen& s = o.screen;
    ASSERT_EQ(s.columns, c.columns);
    ASSERT_EQ(s.rows, c.screen_rows);
    for (int row = 0; row < s.rows; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        // A row ends where its last character does: a prompt's blank
        // cannot be seen.
        std::string expected = r < c.rows.size() ? c.rows[r] : "";
        expected.erase(expected.find_last_not_of(' ') + 1);
        EXPECT_EQ(s.row_text(row), expected) << "row " << row + 1;
    }
    int other_colours = 0;
    for (int row = 0; row < s.rows; ++row) {
        for (int column = 0; column < s.columns; ++column) {
            other_colours += s.colours(row, column) != c.colours ? 1 : 0;
        }
    }
    EXPECT_EQ(other_colours, 0) << "cells not in colours " << int{c.colours};
    EXPECT_EQ(s.cursor_row + 1, c.cursor_row);
    EXPECT_EQ(s.cursor_column + 1, c.cursor_column);
}

INSTANTIATE_TEST_SUITE_P(runs, dos_screen_run,
                         ::testing::Range(std::size_t{0}, screen_cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return screen_cases()[param.param].name;
                         });

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!machine_from_arguments(argc, argv, machine)) {
        return 2;
    }
    if (!GTEST_FLAG_GET(list_tests)) {
        std::vector<dos_case> cases;
        for (const screen_case& c : screen_cases()) {
            cases.push_back(c.run);
        }
        outcomes = run_in_dosbox(machine, cases);
    }
    return RUN_ALL_TESTS();
}
