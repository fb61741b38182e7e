// The whole dialogue of a run: how it writes, how it asks one question and
// how it reports a failed write, then the run itself, which uses them.

#include "estimator/run_dialogue.h"

#include <optional>
#include <string_view>

#include "console/console.h"
#include "estimator/duration.h"
#include "estimator/input_reader.h"
#include "estimator/reply_scanner.h"
#include "estimator/texts.h"
#include "fpu/single.h"
#include "text/text_builder.h"

namespace {

// Standard output as the dialogue writes it: unbuffered, so that each prompt
// is on the screen before its reply is read. A failed write does not stop
// the dialogue; the first failure is kept to decide how the run ends.
struct dialogue_output {
    int first_error = 0;
};

void write_dialogue_text(dialogue_output& output, std::string_view text) {
    const int error = write_standard_output(text.data(), text.size());
    if (output.first_error == 0) {
        output.first_error = error;
    }
}

// Asks for one quantity: writes the prompt, reads one number, then ends the
// line. No value when the reply converts nothing.
std::optional<single> read_quantity(input_reader& input, dialogue_output& output,
                                    std::string_view prompt) {
    write_dialogue_text(output, prompt);
    // A reply too large for the arithmetic unit ends the run in here, so its
    // line end is never written.
    const std::optional<single> value = scan_reply(input);
    write_dialogue_text(output, "\n");
    return value;
}

// A question left unanswered must not turn into a made-up estimate: the
// estimate meets a not-a-number and the run ends with an invalid-operation
// report.
constexpr single unanswered{single_default_quiet_nan};

// One write, so that the line reaches standard error whole. An unusually
// long reason is cut short rather than left to a heap that may be failing
// too.
int report_write_failure(int error) {
    char message[256];
    static_assert(write_failure_text.size() < sizeof message);
    text_builder text = text_builder_on(message);
    text_append(text, write_failure_text);
    text_append(text, std::string_view(system_error_text(error)).substr(0, text_room(text) - 1));
    text_append(text, '\n');
    const std::string_view written = text_written(text);
    (void)write_standard_error(written.data(), written.size());
    return 1;
}

} // namespace

int run_dialogue() {
    clear_console();
    dialogue_output output;
    write_dialogue_text(output, banner_text);

    // Static storage: the block is too large for the 64 KiB stack a run
    // keeps within.
    static input_reader input;
    input_open(input, read_standard_input);
    const single size = read_quantity(input, output, size_prompt).value_or(unanswered);
    const single cps = read_quantity(input, output, cps_prompt).value_or(unanswered);

    write_dialogue_text(output, result_line_text(format_result_line(estimate_duration(size, cps))));
    if (output.first_error != 0) {
        return report_write_failure(output.first_error);
    }
    return 0;
}
