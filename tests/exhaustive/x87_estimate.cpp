#include "x87_estimate.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

#include <bit>
#include <cstdint>

#include "tests/support/host_single.h"

namespace {

// The status word's exception bits that end a run: invalid operation (and
// the stack fault that comes with one), zero divide and overflow. Denormal
// operands are accepted as the later coprocessors accept them; underflow
// and inexact results pass.
constexpr unsigned x87_invalid = 0x01u;
constexpr unsigned x87_zero_divide = 0x04u;
constexpr unsigned x87_overflow = 0x08u;
constexpr unsigned x87_stack_fault = 0x40u;
constexpr unsigned x87_stopping = x87_invalid | x87_zero_divide | x87_overflow | x87_stack_fault;

constexpr std::uint16_t control_extended_nearest_masked = 0x037f;

// The status word once `value` has been made. The value passes through the
// asm, so the compiler can neither put off the operation that made it nor
// start the next step, which uses it, any earlier: each reading sees the
// flags up to and including its own step. Values stay in registers, so no
// 80-bit store and reload slows the sweep.
std::uint16_t status_after(long double& value) {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=a"(status), "+t"(value));
    return status;
}

std::uint16_t status_after(float& value) {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=a"(status), "+x"(value));
    return status;
}

// Clears the flags before either operand is loaded: both pass through the
// asm, so their widening, which may raise a flag, cannot be hoisted above.
void clear_flags_before(float& size, float& cps) {
    asm volatile("fnclex" : "+x"(size), "+x"(cps));
}

// The ordered comparison a > b (FCOMI): any NaN operand, quiet or not, is
// an invalid operation, which the compilers' own code for `>` does not
// promise. Returns the status word after it.
std::uint16_t greater(long double a, long double b, bool& above) {
    std::uint16_t status = 0;
    asm volatile("fcomip %%st(1), %%st\n\t"
                 "fstp %%st(0)\n\t"
                 "fnstsw %1"
                 : "=@cca"(above), "=a"(status)
                 : "t"(a), "u"(b)
                 : "st", "st(1)");
    return status;
}

// One estimate's progress. The flags are cleared once at the start: they
// are sticky, and the first step to raise a stopping one ends the run, so
// any stopping flag seen after a step is that step's own.
struct x87_run {
    int fault = 0;

    bool stops(std::uint16_t status) {
        const unsigned raised = status & x87_stopping;
        if (raised == 0) {
            return false;
        }
        // Status bit n-1 stands for the fault numbered n.
        fault = std::countr_zero(raised) + 1;
        return true;
    }

    estimate_outcome stopped() const { return {fault, unit_seconds, 0}; }
};

estimate_outcome finished(time_unit unit, float value) {
    return {0, unit, single_of(value).bits};
}

} // namespace

void x87_use_extended_precision() {
    asm volatile("fldcw %0" : : "m"(control_extended_nearest_masked));
}

estimate_outcome x87_estimate(float size, float cps) {
    x87_run run;
    clear_flags_before(size, cps);
    const long double sixty = 60.0f;
    long double dividend = size;
    if (run.stops(status_after(dividend))) {
        return run.stopped();
    }
    long double divisor = cps;
    if (run.stops(status_after(divisor))) {
        return run.stopped();
    }
    long double seconds = dividend / divisor;
    if (run.stops(status_after(seconds))) {
        return run.stopped();
    }
    long double exact_minutes = seconds / sixty;
    if (run.stops(status_after(exact_minutes))) {
        return run.stopped();
    }
    auto minutes = static_cast<float>(exact_minutes);
    if (run.stops(status_after(minutes))) {
        return run.stopped();
    }
    long double chosen_by = minutes;
    if (run.stops(status_after(chosen_by))) {
        return run.stopped();
    }
    bool in_hours = false;
    if (run.stops(greater(chosen_by, 59.0f, in_hours))) {
        return run.stopped();
    }
    if (in_hours) {
        long double exact_hours = exact_minutes / sixty;
        if (run.stops(status_after(exact_hours))) {
            return run.stopped();
        }
        auto hours = static_cast<float>(exact_hours);
        if (run.stops(status_after(hours))) {
            return run.stopped();
        }
        return finished(unit_hours, hours);
    }
    bool in_seconds = false;
    if (run.stops(greater(1.0f, chosen_by, in_seconds))) {
        return run.stopped();
    }
    if (in_seconds) {
        auto rounded_seconds = static_cast<float>(seconds);
        if (run.stops(status_after(rounded_seconds))) {
            return run.stopped();
        }
        return finished(unit_seconds, rounded_seconds);
    }
    return finished(unit_minutes, minutes);
}

#endif
