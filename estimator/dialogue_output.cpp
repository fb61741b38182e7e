/*
 * Passes text to the console and keeps the first nonzero error, dropping later ones.
 */
#include "estimator/dialogue_output.h"

#include "console/console.h"

void write_dialogue_text(dialogue_output& output, std::string_view text) {
    const int error = write_standard_output(text.data(), text.size());
    if (output.first_error == 0) {
        output.first_error = error;
    }
}
