#include "app/Category/UUIDString.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/TimeZone.h"

namespace {

std::mutex& uuidMutex() {
    static std::mutex mutex;
    return mutex;
}

// One engine seeded from the system's entropy source; callers hold uuidMutex().
std::mt19937_64& uuidEngine() {
    static std::mt19937_64 engine{[] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }()};
    return engine;
}

// The id's 32 hex digits (upper case) in groups of 8-4-4-4-12, parted by `dash` (none when 0),
// appended to `out`. Written by hand: a merge of years of history makes tens of thousands.
void appendUuidText(std::string& out, uint64_t hi, uint64_t lo, char dash) {
    static const char kDigits[] = "0123456789ABCDEF";
    char buf[36];
    size_t n = 0;
    auto hex = [&](uint64_t v, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) buf[n++] = kDigits[(v >> shift) & 0xF];
    };
    auto part = [&] {
        if (dash) buf[n++] = dash;
    };
    hex(hi >> 32, 8);
    part();
    hex(hi >> 16, 4);
    part();
    hex(hi, 4);
    part();
    hex(lo >> 48, 4);
    part();
    hex(lo, 12);
    out.append(buf, n);
}

std::string uuidText(uint64_t hi, uint64_t lo) {
    std::string text;
    appendUuidText(text, hi, lo, '-');
    return text;
}

constexpr uint64_t kVariantMask = 0xC0ull << 56, kVariant = 0x80ull << 56;  // RFC 4122 variant

}  // namespace

std::string newUUIDString() {
    uint64_t hi, lo;
    {
        std::lock_guard<std::mutex> lock(uuidMutex());
        hi = uuidEngine()();
        lo = uuidEngine()();
    }
    hi = (hi & ~0xF000ull) | 0x4000ull;  // version 4
    lo = (lo & ~kVariantMask) | kVariant;
    return uuidText(hi, lo);
}

namespace {

// The two words of a time-ordered id (see newTimeOrderedUUIDString).
std::pair<uint64_t, uint64_t> timeOrderedUuid(double millisecondsSince1970) {
    // The milliseconds, then a counter within the millisecond (from a random start, so that ids
    // of one millisecond made by two runs of the app seldom meet), then random bits. Ids made
    // later never sort before earlier ones of this process, even when the clock stands still or
    // goes back: the counter's overflow moves the millisecond field on instead.
    static uint64_t lastMs = 0;
    static uint64_t counter = 0;
    const uint64_t ms = millisecondsSince1970 > 0 ? uint64_t(millisecondsSince1970) & 0xFFFFFFFFFFFFull : 0;
    uint64_t hi, lo;
    {
        std::lock_guard<std::mutex> lock(uuidMutex());
        auto& engine = uuidEngine();
        if (ms > lastMs) {
            lastMs = ms;
            counter = engine() & 0x3FF;
        } else if (++counter > 0xFFF) {
            lastMs = (lastMs + 1) & 0xFFFFFFFFFFFFull;
            counter = 0;
        }
        hi = (lastMs << 16) | 0x7000ull | counter;  // version 7
        lo = engine();
    }
    lo = (lo & ~kVariantMask) | kVariant;
    return {hi, lo};
}

}  // namespace

std::string newTimeOrderedUUIDString(double millisecondsSince1970) {
    const auto [hi, lo] = timeOrderedUuid(millisecondsSince1970);
    return uuidText(hi, lo);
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
    // Time-ordered: the records made together (a merge of years of history makes tens of
    // thousands) go to one end of their tables' key indexes instead of all over them.
    const auto [hi, lo] = timeOrderedUuid(millisecond);
    std::string id;
    id.reserve(32 + stamp.text.size());
    appendUuidText(id, hi, lo, 0);
    id += stamp.text;
    return id;
}
