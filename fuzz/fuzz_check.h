#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a finding: say which, and abort so that libFuzzer
// keeps the input as an artifact.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            (void)std::fprintf(stderr, "property broken: %s\n  ", #condition);                     \
            (void)std::fprintf(stderr, __VA_ARGS__);                                               \
            (void)std::fputc('\n', stderr);                                                        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
