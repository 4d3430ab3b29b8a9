#include "app/Category/UUIDString.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>

std::string newUUIDString() {
    // One engine seeded from the system's entropy source; guarded because callers may be on
    // any thread.
    static std::mutex mutex;
    static std::mt19937_64 engine{[] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }()};
    uint64_t hi, lo;
    {
        std::lock_guard<std::mutex> lock(mutex);
        hi = engine();
        lo = engine();
    }
    hi = (hi & ~0xF000ull) | 0x4000ull;                    // version 4
    lo = (lo & ~(0xC0ull << 56)) | (0x80ull << 56);        // RFC 4122 variant
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", unsigned(hi >> 32),
                  unsigned((hi >> 16) & 0xFFFF), unsigned(hi & 0xFFFF), unsigned(lo >> 48),
                  (unsigned long long)(lo & 0xFFFFFFFFFFFFull));
    return buf;
}
