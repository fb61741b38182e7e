// Writes one piece of the expected dialogue, for tests that are scripts:
//   print_dialogue title|credit|distribution|size_question|cps_question
//   print_dialogue result VALUE UNIT       (the result line)
//   print_dialogue transcript VALUE UNIT   (everything a redirected run writes)
//   print_dialogue fault NAME              (the two lines of a fault report)
// Exit status 2 for a piece it does not know.

#include <cstdio>
#include <string>
#include <string_view>

#include "tests/support/dialogue.h"
#include "tests/support/fault_report.h"

int main(int argc, char** argv) {
    const std::string_view piece = argc > 1 ? argv[1] : "";
    std::string text;
    if (piece == "title") {
        text = dialogue::title;
    } else if (piece == "credit") {
        text = dialogue::credit;
    } else if (piece == "distribution") {
        text = dialogue::distribution;
    } else if (piece == "size_question") {
        text = dialogue::size_question;
    } else if (piece == "cps_question") {
        text = dialogue::cps_question;
    } else if (piece == "result" && argc == 4) {
        text = dialogue::result(argv[2], argv[3]);
    } else if (piece == "fault" && argc == 3) {
        text = fault_report(argv[2]);
    } else if (piece == "transcript" && argc == 4) {
        text = dialogue::both_questions + dialogue::result(argv[2], argv[3]);
    } else {
        (void)std::fputs(
            "usage: print_dialogue title|credit|distribution|size_question|cps_question\n"
            "       print_dialogue result|transcript VALUE UNIT\n"
            "       print_dialogue fault NAME\n",
            stderr);
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
