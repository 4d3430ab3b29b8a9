/*
 * Checks and trims typed names by three means: cached regular expressions, a walk over UTF-16
 * units, and a cut measured in GB18030 bytes. Both classes share the cut and the pattern for
 * non-text characters; the card name field adds a toast before cutting.
 */
#include "app/Foundation/ZRInputRule.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/Foundation/ZRHUD.h"
#include "phone/foundation/Regex.h"
#include "phone/foundation/Unicode.h"

namespace {

const phone::Regex& regex(const char* pattern, unsigned options = phone::Regex::None) {
    // Each pattern is compiled once; the set is fixed.
    static std::map<std::pair<std::string, unsigned>, phone::Regex> compiled;
    // The options belong to the key because nonTextPattern is used both with and without
    // CaseInsensitive.
    auto key = std::make_pair(std::string(pattern), options);
    auto it = compiled.find(key);
    if (it == compiled.end()) it = compiled.emplace(key, phone::Regex(pattern, options)).first;
    // Later insertions into a std::map do not move its elements, so references handed out earlier
    // stay valid.
    return it->second;
}

}  // namespace

const char* ZRInputRule::nonTextPattern() {
    return "[^\\u0020-\\u007E\\u00A0-\\u00BE\\u2E80-\\uA4CF\\uF900-\\uFAFF\\uFE30-\\uFE4F\\uFF00-\\uFFEF"
           "\\u0080-\\u009F\\u2000-\\u201f\r\n]";
}

bool ZRInputRule::isInputRuleNotBlank(const std::string& text) {
    return regex("^[a-zA-Z\\u4E00-\\u9FA5\\d]*$").matches(text);
}

bool ZRInputRule::isInputRuleAndBlank(const std::string& text) {
    return regex("^[a-zA-Z\\u4E00-\\u9FA5\\d\\s]*$").matches(text);
}

std::optional<std::string> ZRInputRule::cutToBytes(const std::string& text, long maxBytes) {
    auto bytes = phone::unicode::encodeGB18030(text);
    // Ruling out limits below 1 keeps the casts to size_t and maxBytes - 1 from going negative.
    if (!bytes || maxBytes < 1 || bytes->size() <= size_t(maxBytes)) return std::nullopt;
    auto cut = phone::unicode::decodeGB18030(bytes->substr(0, size_t(maxBytes)));
    // One letter and five ideographs make 11 bytes: a cut at 10 splits the fifth ideograph, so 9
    // bytes are tried, the letter and four ideographs.
    if (!cut || cut->empty()) cut = phone::unicode::decodeGB18030(bytes->substr(0, size_t(maxBytes - 1)));
    if (!cut || cut->empty()) return std::nullopt;
    return cut;
}

std::optional<std::string> ZRInputRule::getSubString(const std::string& text) {
    return cutToBytes(text, kMaxBytes);
}

std::string ZRInputRule::disable_emoji(const std::string& text) {
    return regex(nonTextPattern(), phone::Regex::CaseInsensitive).replaceAll(text, "");
}

bool ZRCardNameField::isInputRuleAndNumber(const std::string& text) {
    // A supplementary character arrives as two surrogate units, which lie outside all the ranges,
    // so it is refused.
    for (char16_t u : phone::unicode::toUtf16(text)) {
        bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                  u == '_' || (u >= 0x4E00 && u <= 0x9FA6) || (u >= 0x278B && u <= 0x2792);
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> ZRCardNameField::getSubString(const std::string& text, long maxLength) {
    auto bytes = phone::unicode::encodeGB18030(text);
    // A negative limit counts as 0; cast directly to size_t it would become huge and let every
    // text pass.
    if (!bytes || bytes->size() <= size_t(std::max(0L, maxLength))) return std::nullopt;
    if (maxLength == 20) ZRHUD::showWithStatus("最多只能输入10个汉字或20个字母~");
    else if (maxLength == 10) ZRHUD::showWithStatus("最多只能输入5个汉字或10个字母~");
    return ZRInputRule::cutToBytes(text, maxLength);
}

bool ZRCardNameField::hasEmoji(const std::string& text) { return regex(ZRInputRule::nonTextPattern()).matches(text); }
