/*
 * Works out the expected estimate with host long double arithmetic: size over cps gives seconds,
 * and a division by 60 gives minutes, which choose the unit. After each step the floating-point
 * exception flags are read, and the first fault ends the calculation.
 */
#include "fuzz/expected_estimate.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

#include <cfenv>
#include <cmath>

#include "tests/support/host_single.h"

namespace {

// Of the flags one step raised, the one that stops the run and comes first
// in report order.
const char* stopping_fault() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // Clearing here lets the next check see only the flags of its own step.
    std::feclearexcept(FE_ALL_EXCEPT);
    if ((raised & FE_INVALID) != 0) {
        return "Domain";
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        return "Divide by 0";
    }
    if ((raised & FE_OVERFLOW) != 0) {
        return "Overflow";
    }
    return nullptr;
}

expected_estimate stopped(const char* fault) {
    expected_estimate e;
    e.fault = fault;
    return e;
}

} // namespace

expected_estimate expect_estimate(single size, single cps) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double seconds = x87_divide(x87_widen(size), x87_widen(cps));
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    const long double exact_minutes = x87_divide(seconds, 60.0L);
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    const single minutes = x87_narrow(exact_minutes);
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    // An ordered comparison with a not-a-number is an invalid operation.
    if (std::isnan(host_float(minutes))) {
        return stopped("Domain");
    }
    expected_estimate e;
    // The narrowed minutes pick the unit, and exactly 59 or 1 stays in minutes. With size 3600 and
    // cps 1, 60 minutes becomes 1 hour, divided from the long double value rather than the
    // narrowed one.
    if (host_float(minutes) > 59.0f) {
        e.estimate = {unit_hours, x87_narrow(x87_divide(exact_minutes, 60.0L))};
    } else if (host_float(minutes) < 1.0f) {
        e.estimate = {unit_seconds, x87_narrow(seconds)};
    } else {
        e.estimate = {unit_minutes, minutes};
    }
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    return e;
}

#endif
