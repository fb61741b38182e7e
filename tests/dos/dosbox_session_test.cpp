// The DOSBox session itself: one that runs out of time, as it does when a
// case waits at the keyboard, fails every case and says which one hung.

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/dos/dosbox_session.h"

namespace {

dos_machine machine;

TEST(dosbox_session, names_the_case_that_waits_for_the_keyboard) {
    dos_machine m = machine;
    // Short, yet long enough for a slow machine to end the first case; at
    // fixed cycles DOSBox idles while the keyboard is waited for.
    m.time_limit = 10;
    m.cycles = "fixed 3000";
    std::vector<dos_case> cases(3);
    // Input closed: the program ends at once.
    cases[0].flags = "zo";
    // Input from the keyboard, where no key comes.
    cases[1].flags = "o";
    cases[2].flags = "zo";
    const std::vector<dos_outcome> outcomes = run_in_dosbox(m, cases);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (const dos_outcome& o : outcomes) {
        EXPECT_EQ(o.failure, "DOSBox did not finish within 10 s: a case waited for input? case 1 "
                             "of 3 (runner flags \"o\", arguments \"\") had begun and not ended");
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!machine_from_arguments(argc, argv, machine)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
