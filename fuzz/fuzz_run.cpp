// Whole runs: the fuzz bytes are standard input, standard output goes to a
// file in memory, and a fault that would end the process is caught and
// named instead. The transcript and the fault must be exactly those worked
// out apart from the program: the replies by a second reading of their
// syntax and strtold, the estimate on the host's coprocessor, the result
// line with the standard library's decimal conversion.

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "estimator/run_dialogue.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "fuzz/expected_estimate.h"
#include "fuzz/expected_reply.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/dialogue.h"
#include "tests/support/fixed_point_oracle.h"

namespace {

std::jmp_buf back_to_the_harness;
const char* caught_fault = nullptr;

// Stands in for the report, which would end the process.
[[noreturn]] void catch_fault(unsigned raised) {
    caught_fault = fp_fault_name(fp_fault_to_report(raised & stopping_flags));
    // Nothing on the way back owns anything: the program holds no resource
    // and its records on the stack have no destructors.
    std::longjmp(back_to_the_harness, 1); // NOLINT(cert-err52-cpp)
}

void replace_with_memory_file(int fd, const char* name) {
    const int file = ::memfd_create(name, 0);
    FUZZ_CHECK(file >= 0 && ::dup2(file, fd) == fd, "cannot put a memory file on fd %d", fd);
    (void)::close(file);
}

void set_standard_input(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(::ftruncate(STDIN_FILENO, 0) == 0 &&
                   ::pwrite(STDIN_FILENO, data, size, 0) == static_cast<ssize_t>(size) &&
                   ::lseek(STDIN_FILENO, 0, SEEK_SET) == 0,
               "cannot fill standard input");
}

void empty_standard_output() {
    FUZZ_CHECK(::ftruncate(STDOUT_FILENO, 0) == 0 && ::lseek(STDOUT_FILENO, 0, SEEK_SET) == 0,
               "cannot empty standard output");
}

std::string standard_output_text() {
    struct stat info {};
    FUZZ_CHECK(::fstat(STDOUT_FILENO, &info) == 0, "cannot look at standard output");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    FUZZ_CHECK(::pread(STDOUT_FILENO, text.data(), text.size(), 0) == info.st_size,
               "cannot read standard output back");
    return text;
}

struct expected_run {
    std::string output;
    const char* fault = nullptr;
    // False where the host cannot work the values out.
    bool known = true;
};

#ifdef ZEMBRISK_FUZZ_HOST_EXTENDED
single reply_value(const expected_reply& reply) {
    // A question left unanswered leaves a not-a-number for the estimate.
    return reply.converts ? single{reply.bits} : single{single_default_quiet_nan};
}
#endif

expected_run expect_run(std::string_view input) {
    expected_run run;
    run.output = dialogue::banner + dialogue::size_question;
    const expected_reply size = expect_reply(input, 0);
    run.known = !size.converts || size.known;
    if (size.overflows) {
        run.fault = "Overflow";
        return run;
    }
    run.output += "\n" + dialogue::cps_question;
    const expected_reply cps = expect_reply(input, size.stop);
    run.known = run.known && (!cps.converts || cps.known);
    if (cps.overflows) {
        run.fault = "Overflow";
        return run;
    }
    run.output += "\n";
#ifdef ZEMBRISK_FUZZ_HOST_EXTENDED
    const expected_estimate e = expect_estimate(reply_value(size), reply_value(cps));
    if (e.fault != nullptr) {
        run.fault = e.fault;
        return run;
    }
    run.output += dialogue::result(fixed_point_oracle::text(e.estimate.value), e.estimate.unit);
#else
    run.known = false;
#endif
    return run;
}

std::string shown(std::string_view text) {
    return std::string(text.substr(0, 60));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing to clear: a run must not reach for the terminal of whoever
    // runs the fuzzer.
    ::unsetenv("TERM");
    replace_with_memory_file(STDIN_FILENO, "standard input");
    replace_with_memory_file(STDOUT_FILENO, "standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    set_standard_input(data, size);
    empty_standard_output();
    fpu_clear_flags();
    fpu_set_traps(stopping_flags, catch_fault);
    caught_fault = nullptr;

    // Volatile: it is read after a longjmp.
    volatile int status = -1;
    if (setjmp(back_to_the_harness) == 0) { // NOLINT(cert-err52-cpp)
        status = run_dialogue();
    }
    const std::string output = standard_output_text();
    const expected_run expected = expect_run(input);

    const std::string fault_text = caught_fault != nullptr ? caught_fault : "none";
    const std::string expected_fault = expected.fault != nullptr ? expected.fault : "none";
    if (!expected.known) {
        // Without the host's values only the parts before the estimate are
        // certain.
        const std::size_t certain = std::min(output.size(), expected.output.size());
        FUZZ_CHECK(output.compare(0, certain, expected.output, 0, certain) == 0,
                   "transcript begins differently for \"%s\"", shown(input).c_str());
        return 0;
    }
    FUZZ_CHECK(fault_text == expected_fault, "fault %s, expected %s for \"%s\"", fault_text.c_str(),
               expected_fault.c_str(), shown(input).c_str());
    FUZZ_CHECK(output == expected.output, "transcript\n%s\nexpected\n%s\nfor \"%s\"",
               output.c_str(), expected.output.c_str(), shown(input).c_str());
    FUZZ_CHECK(caught_fault != nullptr || status == 0, "a completed run gave status %d",
               int{status});
    return 0;
}
