// estimate_duration for every single-precision size at a handful of rates,
// against the host's x87 coprocessor doing the same steps: the unit, the
// value's bits and the fault that would stop the run must all agree.

#include <cstdio>

#include "x87_estimate.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

#include <csetjmp>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "estimator/duration.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "sweep.h"
#include "tests/support/dialogue.h"
#include "tests/support/host_single.h"

namespace {

struct rate {
    float cps;
    const char* name;
};

// The everyday rates, and the ones that take each path to its end: a
// quotient beyond the single range (1e-30), a negative one (-7), a zero
// rate (division by zero, or zero by zero) and an infinite one (infinity by
// infinity, or a zero quotient). The last two cost little: they never reach
// a division of significands.
constexpr rate rates[] = {
    {1.0f, "estimate_duration at 1 CPS"},
    {0.25f, "estimate_duration at 0.25 CPS"},
    {3.0f, "estimate_duration at 3 CPS"},
    {60.0f, "estimate_duration at 60 CPS"},
    {3600.0f, "estimate_duration at 3600 CPS"},
    {1e-30f, "estimate_duration at 1e-30 CPS"},
    {-7.0f, "estimate_duration at -7 CPS"},
    {0.0f, "estimate_duration at 0 CPS"},
    {std::numeric_limits<float>::infinity(), "estimate_duration at +INF CPS"},
};
constexpr std::size_t rate_count = std::size(rates);

std::jmp_buf back_from_the_fault;
unsigned stopping_raised = 0;

// Stands in for the report, which would end the process: with the run's
// own trap mask the unit calls this at the first operation that raises a
// stopping flag, with every flag of that operation.
[[noreturn]] void catch_fault(unsigned raised) {
    stopping_raised = raised & stopping_flags;
    // Nothing on the way back owns anything: the estimate's records have no
    // destructors.
    std::longjmp(back_from_the_fault, 1); // NOLINT(cert-err52-cpp)
}

estimate_outcome unit_estimate(single size, single cps) {
    if (setjmp(back_from_the_fault) != 0) { // NOLINT(cert-err52-cpp)
        return {fp_fault_to_report(stopping_raised), unit_seconds, 0};
    }
    const duration_estimate estimate = estimate_duration(size, cps);
    return {0, estimate.unit, estimate.value.bits};
}

void describe_outcome(const char* who, const estimate_outcome& outcome) {
    if (outcome.fault != 0) {
        (void)std::fprintf(stderr, " %s stops with fault %d;", who, outcome.fault);
    } else {
        const std::string unit(dialogue::unit_word(outcome.unit));
        (void)std::fprintf(stderr, " %s gives %s 0x%08x;", who, unit.c_str(), outcome.value_bits);
    }
}

void describe(std::uint32_t size_bits, single cps, const estimate_outcome& ours,
              const estimate_outcome& host) {
    (void)std::fprintf(stderr, "size 0x%08x at %g CPS:", size_bits,
                       static_cast<double>(host_float(cps)));
    describe_outcome("the unit", ours);
    describe_outcome("the x87", host);
    (void)std::fputc('\n', stderr);
}

void check_patterns(std::uint64_t first, std::uint64_t end, sweep_tally* tallies) {
    fpu_set_traps(stopping_flags, catch_fault);
    x87_use_extended_precision();
    for (std::size_t r = 0; r < rate_count; ++r) {
        const single cps = single_of(rates[r].cps);
        for (std::uint64_t pattern = first; pattern < end; ++pattern) {
            const auto size_bits = static_cast<std::uint32_t>(pattern);
            const single size{size_bits};
            const estimate_outcome ours = unit_estimate(size, cps);
            const estimate_outcome host = x87_estimate(host_float(size), host_float(cps));
            ++tallies[r].checked;
            if (ours == host) {
                continue;
            }
            ++tallies[r].differ;
            if (sweep_should_describe_mismatch()) {
                describe(size_bits, cps, ours, host);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* names[rate_count];
    for (std::size_t r = 0; r < rate_count; ++r) {
        names[r] = rates[r].name;
    }
    return run_sweep({"estimate_duration", rate_count, names, check_patterns}, argc, argv);
}

#else

// Skipped: only an x86 host has the coprocessor to compare with.
int main() {
    (void)std::puts("estimate_duration: no x87 coprocessor on this host, skipped");
    return 77;
}

#endif
