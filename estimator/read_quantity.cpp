#include "estimator/read_quantity.h"

#include "estimator/reply_scanner.h"

std::optional<float> read_quantity(input_reader& input, standard_output& output,
                                   std::string_view prompt) {
    write_output(output, prompt);
    // A reply too large for the arithmetic unit ends the run in here, so its
    // line end is never written.
    const std::optional<float> value = scan_reply(input);
    write_output(output, "\n");
    return value;
}
