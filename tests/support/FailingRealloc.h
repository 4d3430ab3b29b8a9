#pragma once
// Test support: makes realloc fail for one block size, so a test can see what code does when a
// grow runs out of memory. The header defines the program's realloc (it forwards to the real one),
// so include it from exactly one source file of a test program.
#include <dlfcn.h>

#include <atomic>
#include <cstddef>

namespace quillon_test {
namespace failing_realloc {
inline std::atomic<size_t> size{0};  // 0: nothing fails
inline std::atomic<int> failures{0};
}  // namespace failing_realloc

// While alive, every realloc asking for exactly `bytes` answers null and leaves the block as it
// was; failures() counts them, so a test can tell that the allocation really failed.
class FailingRealloc {
public:
    explicit FailingRealloc(size_t bytes) {
        failing_realloc::failures = 0;
        failing_realloc::size = bytes;
    }
    ~FailingRealloc() { failing_realloc::size = 0; }
    FailingRealloc(const FailingRealloc&) = delete;
    FailingRealloc& operator=(const FailingRealloc&) = delete;
    int failures() const { return failing_realloc::failures; }
};

}  // namespace quillon_test

extern "C" void* realloc(void* block, size_t bytes) noexcept {
    using Realloc = void* (*)(void*, size_t);
    static const auto real = reinterpret_cast<Realloc>(dlsym(RTLD_NEXT, "realloc"));
    if (bytes != 0 && bytes == quillon_test::failing_realloc::size) {
        ++quillon_test::failing_realloc::failures;
        return nullptr;
    }
    return real(block, bytes);
}
