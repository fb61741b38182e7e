#pragma once

// Exception flags of the software arithmetic unit, in the coprocessor's
// order.
enum fpu_flag : unsigned {
    flag_invalid = 1u << 0,
    flag_denormal = 1u << 1,
    flag_zero_divide = 1u << 2,
    flag_overflow = 1u << 3,
    flag_underflow = 1u << 4,
    flag_inexact = 1u << 5,
    flag_stack = 1u << 6,
};

inline constexpr unsigned fpu_all_flags = 0x7fu;

// Receives every flag that the trapping operation raised. It must not return.
using fpu_trap_handler = void (*)(unsigned raised);

// Flags in `trapped` stop the run: an operation that raises one of them
// calls `handler` instead of delivering a result. With no handler (the
// default) every operation delivers IEEE's default result and only sets
// the sticky flags.
void fpu_set_traps(unsigned trapped, fpu_trap_handler handler);

unsigned fpu_flags();
void fpu_clear_flags();

// The single place where operations report what happened.
void fpu_raise(unsigned raised);
