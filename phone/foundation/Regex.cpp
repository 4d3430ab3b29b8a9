/*
 * Wraps ICU regular expressions for UTF-8 text. Each matching call converts its text to UTF-16
 * through Indexed, runs a matcher of its own over it, and, where ranges are wanted, matchOf maps
 * the UTF-16 positions back to byte offsets. The compiled pattern is shared between copies of a
 * Regex and not changed after construction.
 */
#include "phone/foundation/Regex.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/IcuSupport.h"

#include <unicode/regex.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace phone {

namespace {
// A text in UTF-16 with the UTF-8 byte offset of every UTF-16 index (one past the end included).
struct Indexed {
    icu::UnicodeString u;
    std::vector<std::size_t> byteAt;

    explicit Indexed(const std::string& text) {
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        int32_t i = 0, n = static_cast<int32_t>(text.size());
        byteAt.reserve(text.size() + 1);
        while (i < n) {
            int32_t start = i;
            UChar32 c;
            U8_NEXT(s, i, n, c);
            if (c < 0) c = 0xFFFD;  // ill-formed bytes match as the replacement character
            u.append(c);
            byteAt.push_back(static_cast<std::size_t>(start));
            // A character above U+FFFF takes two UTF-16 units, so its byte offset is stored twice
            // to keep the indexes in step. For a, U+1F600, b the table is 0, 1, 1, 5, 6; a match
            // on the middle character runs from unit 1 to 3 and so from byte 1 to 5.
            if (c > 0xFFFF) byteAt.push_back(static_cast<std::size_t>(start));
        }
        byteAt.push_back(text.size());
    }
};

Regex::Match matchOf(const icu::RegexMatcher& m, const Indexed& t) {
    Regex::Match out;
    UErrorCode status = U_ZERO_ERROR;
    // groupCount leaves out the whole match, which is group 0, hence the inclusive bound.
    for (int32_t g = 0; g <= m.groupCount(); ++g) {
        Regex::Range r;
        int32_t b = m.start(g, status), e = m.end(g, status);
        // ICU gives -1 as the start of a group that took no part. A failed status is reset because
        // ICU calls do nothing when handed one, which would lose the groups after it.
        if (U_FAILURE(status) || b < 0) {
            r.found = false;
            status = U_ZERO_ERROR;
        } else {
            r.begin = t.byteAt[static_cast<std::size_t>(b)];
            r.end = t.byteAt[static_cast<std::size_t>(e)];
            r.utf16Location = static_cast<std::size_t>(b);
            r.utf16Length = static_cast<std::size_t>(e - b);
        }
        out.groups.push_back(r);
    }
    return out;
}
}  // namespace

struct Regex::Impl {
    std::string source;
    std::unique_ptr<icu::RegexPattern> pattern;

    // The matcher keeps a reference to `u` and does not copy it, so the caller's Indexed must
    // outlive the matcher. A new matcher for each call keeps the search position out of the shared
    // Impl.
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& u) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(u, status));
        if (U_FAILURE(status)) throw Exception("phone.regex", status, std::string("cannot match: ") + u_errorName(status));
        return m;
    }
};

Regex::Regex(const std::string& pattern, unsigned options) {
    auto impl = std::make_shared<Impl>();
    impl->source = pattern;
    uint32_t flags = 0;
    if (options & CaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & DotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & AnchorsMatchLines) flags |= UREGEX_MULTILINE;
    UParseError pe;
    UErrorCode status = U_ZERO_ERROR;
    impl->pattern.reset(icu::RegexPattern::compile(detail::fromUtf8(pattern), flags, pe, status));
    if (U_FAILURE(status))
        throw Exception("phone.regex", status,
                        "bad pattern \"" + pattern + "\" at offset " + std::to_string(pe.offset) + ": " +
                            u_errorName(status));
    impl_ = std::move(impl);
}

Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

const std::string& Regex::pattern() const { return impl_->source; }

bool Regex::matches(const std::string& text) const {
    Indexed t(text);
    auto m = impl_->matcher(t.u);
    UErrorCode status = U_ZERO_ERROR;
    // An error during matching counts as no match and does not throw.
    return m->matches(status) && U_SUCCESS(status);
}

bool Regex::search(const std::string& text) const { return firstMatch(text).has_value(); }

std::optional<Regex::Match> Regex::firstMatch(const std::string& text) const {
    Indexed t(text);
    auto m = impl_->matcher(t.u);
    if (!m->find()) return std::nullopt;
    return matchOf(*m, t);
}

std::vector<Regex::Match> Regex::allMatches(const std::string& text) const {
    Indexed t(text);
    auto m = impl_->matcher(t.u);
    // Each find goes on from the end of the previous match, and ICU steps forward after an empty
    // one, so the loop ends.
    std::vector<Match> out;
    while (m->find()) out.push_back(matchOf(*m, t));
    return out;
}

std::size_t Regex::numberOfMatches(const std::string& text) const {
    Indexed t(text);
    auto m = impl_->matcher(t.u);
    std::size_t n = 0;
    while (m->find()) ++n;
    return n;
}

std::string Regex::replaceAll(const std::string& text, const std::string& replacement) const {
    Indexed t(text);
    auto m = impl_->matcher(t.u);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = m->replaceAll(detail::fromUtf8(replacement), status);
    if (U_FAILURE(status))
        throw Exception("phone.regex", status, "bad replacement \"" + replacement + "\": " + u_errorName(status));
    // The result is built from the converted text, so ill-formed bytes come out as U+FFFD even
    // where nothing matched.
    return detail::toUtf8(out);
}

}  // namespace phone
