#pragma once
// What a fuzz target asserts beyond "no crash": a broken promise of the code under test stops
// the run with a message, and the fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                               \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// Reads every byte of a block, so a block that lies outside what was allocated reaches the
// address sanitizer.
inline unsigned touchBytes(const unsigned char* p, long n) {
    unsigned sum = 0;
    for (long i = 0; i < n; ++i) sum += p[i];
    return sum;
}
