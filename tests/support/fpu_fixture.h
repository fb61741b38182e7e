#pragma once

#include <cstdint>
#include <ios>
#include <sstream>

#include <gtest/gtest.h>

#include "fpu/extended.h"
#include "fpu/fpu_status.h"
#include "fpu/single.h"

// Tests that read the unit's results and flags: no trap handler, so a fault
// shows as a flag instead of ending the test program, and no flag left over
// from an earlier test.
inline void fpu_reset() {
    fpu_set_traps(0, nullptr);
    fpu_clear_flags();
}

class fpu_test : public testing::Test {
  protected:
    void SetUp() override { fpu_reset(); }
    void TearDown() override { fpu_reset(); }
};

template <class Case> class fpu_table_test : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override { fpu_reset(); }
    void TearDown() override { fpu_reset(); }
};

// The flags of a rounded result: inexact alone, with underflow for a tiny
// one, with overflow for one beyond the range.
inline constexpr unsigned inexact = flag_inexact;
inline constexpr unsigned tiny = flag_underflow | flag_inexact;
inline constexpr unsigned overflowed = flag_overflow | flag_inexact;

// Significands: the integer bit alone (a power of two) and every bit set.
inline constexpr std::uint64_t top = extended_integer_bit;
inline constexpr std::uint64_t ones = ~std::uint64_t{0};

// A result of the unit and the flags raised since they were last cleared,
// against the expected ones: the sign and exponent, the significand and
// the flags must all agree, and a failure shows both sides in hexadecimal.
inline testing::AssertionResult bits_and_flags_match(extended result, extended expected,
                                                     unsigned expected_flags) {
    const unsigned flags = fpu_flags();
    if (result.sign_exponent == expected.sign_exponent &&
        result.significand == expected.significand && flags == expected_flags) {
        return testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << std::hex << "gave " << result.sign_exponent << ':' << result.significand
         << " with flags " << flags << ", expected " << expected.sign_exponent << ':'
         << expected.significand << " with flags " << expected_flags;
    return testing::AssertionFailure() << text.str();
}

inline testing::AssertionResult bits_and_flags_match(single result, std::uint32_t expected_bits,
                                                     unsigned expected_flags) {
    const unsigned flags = fpu_flags();
    if (result.bits == expected_bits && flags == expected_flags) {
        return testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << std::hex << "gave " << result.bits << " with flags " << flags << ", expected "
         << expected_bits << " with flags " << expected_flags;
    return testing::AssertionFailure() << text.str();
}
