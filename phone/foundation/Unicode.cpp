/*
 * Converts text between UTF-8, UTF-16 and GB18030, and splits it into grapheme clusters with ICU.
 * The range functions turn the whole text into UTF-16, check the range, work on units and convert
 * back, so each call costs time in proportion to the text. Ill-formed input is replaced by U+FFFD
 * in the UTF-16 conversions, but makes the GB18030 functions return nothing.
 */
#include "phone/foundation/Unicode.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/IcuSupport.h"

#include <unicode/brkiter.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>

namespace phone::unicode {

namespace {
const char* kUnicodeDomain = "phone.unicode";

// Lets unique_ptr close the converter on every way out, exceptions included.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openGB18030() {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("GB18030", &status));
    if (U_FAILURE(status)) throw Exception(kUnicodeDomain, status, "GB18030 converter unavailable");
    // Stop at the first unmappable or illegal sequence instead of substituting.
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return c;
}

void checkRange(std::size_t size, std::size_t location, std::size_t length) {
    // Compares with size - location because location + length could wrap around. For size 5 and
    // location 3, a length of 2 passes and 3 throws; an empty range at the very end is allowed.
    if (location > size || length > size - location)
        throw Exception(kUnicodeDomain, 1,
                        "range {" + std::to_string(location) + ", " + std::to_string(length) +
                            "} is past the end of a text of " + std::to_string(size) + " UTF-16 units");
}
}  // namespace

bool isValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0, n = static_cast<int32_t>(text.size());
    while (i < n) {
        UChar32 c;
        // Advances i past the sequence and sets c negative when it is ill-formed.
        U8_NEXT(s, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

std::u16string toUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: a sequence of up to three bytes gives one unit, and one of four bytes
    // gives two.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0, n = static_cast<int32_t>(text.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) c = 0xFFFD;
        // Code points above U+FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(const std::u16string& text) {
    std::string out;
    // The most that can be needed: a single unit takes up to 3 bytes, and a surrogate pair takes 4
    // for its two units.
    out.reserve(text.size() * 3);
    std::size_t i = 0, n = text.size();
    while (i < n) {
        UChar32 c = text[i++];
        // Joins a lead with the trail right after it. A surrogate without its partner, also one at
        // the end of the text, falls to the next branch.
        if (U16_IS_LEAD(c) && i < n && U16_IS_TRAIL(text[i])) {
            c = U16_GET_SUPPLEMENTARY(c, text[i]);
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        uint8_t buf[4];
        int32_t len = 0;
        U8_APPEND_UNSAFE(buf, len, c);  // c is a scalar value here, so it always fits in 4 bytes
        out.append(reinterpret_cast<char*>(buf), static_cast<std::size_t>(len));
    }
    return out;
}

std::size_t utf16Length(const std::string& text) { return toUtf16(text).size(); }

char16_t utf16UnitAt(const std::string& text, std::size_t index) {
    auto u = toUtf16(text);
    // A length of 1 makes an index equal to the size fail as well.
    checkRange(u.size(), index, 1);
    return u[index];
}

std::string utf16Substring(const std::string& text, std::size_t location, std::size_t length) {
    auto u = toUtf16(text);
    checkRange(u.size(), location, length);
    return fromUtf16(u.substr(location, length));
}

std::string utf16Replace(const std::string& text, std::size_t location, std::size_t length,
                         const std::string& replacement) {
    auto u = toUtf16(text);
    checkRange(u.size(), location, length);
    u.replace(location, length, toUtf16(replacement));
    return fromUtf16(u);
}

std::vector<std::string> composedCharacters(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    // The iterator refers to this string and reports offsets into it, so it must stay unchanged
    // and outlive `it`.
    icu::UnicodeString u = detail::fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw Exception(kUnicodeDomain, status, "no character break rules");
    it->setText(u);
    int32_t start = it->first();
    // Each boundary ends one cluster and starts the next. The last boundary is the end of the
    // text, so nothing is left over.
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(detail::toUtf8(u.tempSubStringBetween(start, end)));
    return out;
}

std::optional<std::string> encodeGB18030(const std::string& text) {
    // Checked first, so that ill-formed text is refused and not encoded in some repaired form.
    if (!isValidUtf8(text)) return std::nullopt;
    if (text.empty()) return std::string();
    icu::UnicodeString u = detail::fromUtf8(text);
    auto conv = openGB18030();
    UErrorCode status = U_ZERO_ERROR;
    // A first call without a buffer only measures. ICU then reports a buffer overflow along with
    // the needed length, so that status is expected; other failures, such as an unmappable
    // character, end here.
    int32_t need = ucnv_fromUChars(conv.get(), nullptr, 0, u.getBuffer(), u.length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(need), '\0');
    // ICU functions do nothing when handed a failed status, so the overflow has to be cleared
    // before the second call.
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    // There is no room for a terminating zero, which ICU reports as a warning and not as a
    // failure.
    ucnv_fromUChars(conv.get(), out.data(), need, u.getBuffer(), u.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

std::optional<std::string> decodeGB18030(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    auto conv = openGB18030();
    // Roomy enough to convert in one call: even one unit per byte would fill less than half.
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    UChar* target = reinterpret_cast<UChar*>(out.data());
    UChar* targetEnd = target + out.size();
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    // flush = true: a sequence cut off at the end is an error, not pending input.
    ucnv_toUnicode(conv.get(), &target, targetEnd, &source, bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // The converter has moved target past the last unit written, so the distance from the start is
    // the length.
    out.resize(static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out.data())));
    return fromUtf16(out);
}

}  // namespace phone::unicode
