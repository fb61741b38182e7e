// Every single-precision bit pattern through the result line, against the
// standard library's decimal conversion.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "estimator/duration.h"
#include "expected_result_line.h"
#include "sweep.h"

namespace {

// The unit only picks the closing words; taking it from the pattern puts
// each of the three texts around a third of the values.
constexpr time_unit units[] = {unit_seconds, unit_minutes, unit_hours};

// The line end shown as a backslash and an n, so that a mismatch is
// described on one line.
std::string with_visible_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    return std::string(line) + "\\n";
}

void check_patterns(std::uint64_t first, std::uint64_t end, sweep_tally* tallies) {
    for (std::uint64_t pattern = first; pattern < end; ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const duration_estimate estimate{units[pattern % 3], single{bits}};
        const result_line line = format_result_line(estimate);
        char room[expected_line_capacity];
        const std::string_view expected = expected_result_line(estimate, room);
        const std::string_view written = result_line_text(line);
        ++tallies[0].checked;
        if (written == expected) {
            continue;
        }
        ++tallies[0].differ;
        if (sweep_should_describe_mismatch()) {
            (void)std::fprintf(stderr, "0x%08x: wrote \"%s\", expected \"%s\"\n", bits,
                               with_visible_line_end(written).c_str(),
                               with_visible_line_end(expected).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* const names[] = {"format_result_line"};
    return run_sweep({"format_result_line", 1, names, check_patterns}, argc, argv);
}
