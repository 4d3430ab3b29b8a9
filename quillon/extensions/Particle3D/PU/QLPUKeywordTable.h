#pragma once
// quillon::PUKeywordTable: the words of the particle script language (class keywords, property
// names and the words that stand as values) at their fixed indices. Translators compare a node's
// text with an entry as a whole, case-sensitive text. Read-only; filled before first use.
#include <cstddef>
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUKeywordTable {
public:
    static constexpr size_t kSize = 1000;
    // Entries 0 to 422 hold the words; those above are empty. An index of kSize or more reads
    // as empty too.
    static const std::string& get(size_t index);
    // Whole, case-sensitive equality of `text` and the entry.
    static bool matches(const std::string& text, size_t index) { return text == get(index); }
};

NS_QL_END
