#include "estimator/read_quantity.h"

#include "estimator/reply_scanner.h"

std::optional<single> read_quantity(input_reader& input, dialogue_output& output,
                                    std::string_view prompt) {
    write_dialogue_text(output, prompt);
    // A reply too large for the arithmetic unit ends the run in here, so its
    // line end is never written.
    const std::optional<single> value = scan_reply(input);
    write_dialogue_text(output, "\n");
    return value;
}
