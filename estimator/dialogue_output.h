#pragma once

#include <string_view>

// Standard output as the dialogue writes it: unbuffered, so that each prompt
// is on the screen before its reply is read. A failed write does not stop
// the dialogue; the first failure is kept to decide how the run ends.
struct dialogue_output {
    int first_error = 0;
};

void write_dialogue_text(dialogue_output& output, std::string_view text);
