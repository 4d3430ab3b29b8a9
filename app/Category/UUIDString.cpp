#include "app/Category/UUIDString.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/TimeZone.h"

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

std::string newObjectUDID() {
    // Every record built from a database row gets a default id, so the formatter is made once
    // per thread (formatters are not thread-safe) and again only when the default zone changes.
    // A merge of years of history makes tens of thousands in a row: the time text is formatted
    // again only when the millisecond changes.
    struct Stamp {
        std::string zone;
        std::optional<phone::DateFormatter> formatter;
        double millisecond = -1;
        std::string text;
    };
    thread_local Stamp stamp;
    const phone::TimeZone zone = phone::TimeZone::defaultTimeZone();
    if (!stamp.formatter || stamp.zone != zone.identifier()) {
        stamp.formatter.emplace("yyyyMMddHHmmssSSS");
        stamp.zone = zone.identifier();
        stamp.millisecond = -1;
    }
    const phone::Date now = phone::Date::now();
    const double millisecond = std::floor(now.timeIntervalSince1970() * 1000);
    if (millisecond != stamp.millisecond) {
        stamp.text = stamp.formatter->stringFromDate(now);
        stamp.millisecond = millisecond;
    }
    std::string id;
    id.reserve(49);
    for (char c : newUUIDString()) {
        if (c != '-') id += c;
    }
    return id + stamp.text;
}
