#pragma once
// Unicode regular expressions (ICU syntax: \p{P}, \uFFFF and \x{1F600} escapes, [^...] classes
// over code points). Texts are UTF-8. Immutable once built, so usable from any thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace phone {

class Regex {
public:
    enum Options : unsigned { None = 0, CaseInsensitive = 1, DotMatchesLineSeparators = 2, AnchorsMatchLines = 4 };

    struct Range {
        std::size_t begin = 0, end = 0;                    // UTF-8 byte offsets, end exclusive
        std::size_t utf16Location = 0, utf16Length = 0;    // the same range in UTF-16 units
        bool found = true;                                 // false for a group that took no part
    };
    struct Match {
        std::vector<Range> groups;  // [0] is the whole match
        const Range& range() const { return groups.front(); }
    };

    // Compiles the pattern; throws phone::Exception (domain "phone.regex") when it does not.
    explicit Regex(const std::string& pattern, unsigned options = None);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);

    const std::string& pattern() const;
    // Whether the whole text matches.
    bool matches(const std::string& text) const;
    // Whether the pattern occurs anywhere in the text.
    bool search(const std::string& text) const;
    std::optional<Match> firstMatch(const std::string& text) const;
    std::vector<Match> allMatches(const std::string& text) const;
    std::size_t numberOfMatches(const std::string& text) const;
    // Every match replaced by `replacement` ($1 names a group, \$ a dollar sign).
    std::string replaceAll(const std::string& text, const std::string& replacement) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace phone
