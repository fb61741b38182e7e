#include "fuzz/expected_estimate.h"

#ifdef ZEMBRISK_FUZZ_HOST_EXTENDED

#include <cfenv>
#include <cmath>

#include "tests/support/host_single.h"

namespace {

// volatile keeps every step on the coprocessor, in this order, with its
// flags raised where the step is.
long double divide(long double a, long double b) {
    volatile long double dividend = a;
    volatile long double divisor = b;
    volatile long double quotient = dividend / divisor;
    return quotient;
}

// Of the flags one step raised, the one that stops the run and comes first
// in report order.
const char* stopping_fault() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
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
    const long double seconds = divide(host_float(size), host_float(cps));
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    const long double exact_minutes = divide(seconds, 60.0L);
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    const float minutes = coprocessor_to_single(exact_minutes);
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    // An ordered comparison with a not-a-number is an invalid operation.
    if (std::isnan(minutes)) {
        return stopped("Domain");
    }
    expected_estimate e;
    if (minutes > 59.0f) {
        const float hours = coprocessor_to_single(divide(exact_minutes, 60.0L));
        e.estimate = {unit_hours, single_of(hours)};
    } else if (minutes < 1.0f) {
        e.estimate = {unit_seconds, single_of(coprocessor_to_single(seconds))};
    } else {
        e.estimate = {unit_minutes, single_of(minutes)};
    }
    if (const char* fault = stopping_fault()) {
        return stopped(fault);
    }
    return e;
}

#endif
