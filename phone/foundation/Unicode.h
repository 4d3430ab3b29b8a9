#pragma once
// Unicode helpers for UTF-8 text: composed characters, UTF-16 lengths and indexes (the units
// text-field ranges count in), and the GB18030 encoding. Thread-safe.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace phone::unicode {

// Whether `text` is well-formed UTF-8.
bool isValidUtf8(const std::string& text);

// The user-perceived characters (extended grapheme clusters) of `text`, in order: an emoji
// with modifiers or a flag is one element, a letter with combining marks is one element.
std::vector<std::string> composedCharacters(const std::string& text);

// UTF-8 <-> UTF-16. Ill-formed input becomes U+FFFD.
std::u16string toUtf16(const std::string& text);
std::string fromUtf16(const std::u16string& text);
// The length in UTF-16 units.
std::size_t utf16Length(const std::string& text);
// The UTF-16 unit at `index`; throws phone::Exception when it is past the end.
char16_t utf16UnitAt(const std::string& text, std::size_t index);
// The UTF-16 range [location, location + length) as text; throws phone::Exception when the
// range is past the end. A range that cuts a surrogate pair gives U+FFFD for the half.
std::string utf16Substring(const std::string& text, std::size_t location, std::size_t length);
// The text with the UTF-16 range replaced (a text field's change); throws like utf16Substring.
std::string utf16Replace(const std::string& text, std::size_t location, std::size_t length,
                         const std::string& replacement);

// The GB18030 bytes of UTF-8 text (an ideograph takes 2 bytes, ASCII 1); none for ill-formed UTF-8.
std::optional<std::string> encodeGB18030(const std::string& text);
// GB18030 bytes to UTF-8; none when the bytes are invalid or end inside a character.
std::optional<std::string> decodeGB18030(const std::string& bytes);

}  // namespace phone::unicode
