#pragma once

#include <gtest/gtest.h>

#include "fpu/fpu_status.h"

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
