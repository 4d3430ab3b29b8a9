#include "tests/support/allocation/LargestAllocation.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void note(std::size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator calls a hook on every block it hands out (calloc and realloc included).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t size) { note(size); }
void onFree(const volatile void*) {}
}  // namespace

static void install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    (void)installed;
}
#else
// glibc's own entry points under malloc's names; the program's definitions come before the
// library's for every shared library too.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void* malloc(std::size_t size) {
    note(size);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    note(size != 0 && count > std::size_t(-1) / size ? std::size_t(-1) : count * size);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
    note(size);
    return __libc_realloc(block, size);
}

static void install() {}
#endif

namespace zestrel::testing {

LargestAllocation::LargestAllocation() {
    install();
    largest.store(0);
    watching.store(true);
}

LargestAllocation::~LargestAllocation() { watching.store(false); }

std::size_t LargestAllocation::bytes() const { return largest.load(); }

}  // namespace zestrel::testing
