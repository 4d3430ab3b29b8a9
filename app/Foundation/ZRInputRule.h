#pragma once
// What a user may type into name fields: allowed characters, emoji removal, and the cut to a
// byte length of the GB18030 encoding (an ideograph 2 bytes, an ASCII character 1).
// Class methods only; nothing is kept between calls.
#include <optional>
#include <string>

class ZRInputRule {
public:
    static constexpr int kMaxBytes = 10;

    // The whole text is ASCII letters, ideographs U+4E00..U+9FA5 and decimal digits (the empty
    // text too); ...AndBlank also allows white space.
    static bool isInputRuleNotBlank(const std::string& text);
    static bool isInputRuleAndBlank(const std::string& text);
    // The text cut to 10 GB18030 bytes (9 when the 10-byte cut splits a character); nothing
    // when it has 10 bytes or fewer, or when neither cut decodes.
    static std::optional<std::string> getSubString(const std::string& text);
    // The text without every code point outside the ranges of ordinary text (emoji, most
    // symbols, supplementary planes).
    static std::string disable_emoji(const std::string& text);

    // The one-character class of code points that are not ordinary text.
    static const char* nonTextPattern();
    // The GB18030 cut shared with the name fields: nothing when the text has at most
    // `maxBytes` bytes, else the decodable cut of maxBytes or maxBytes - 1 bytes (nothing when
    // neither decodes).
    static std::optional<std::string> cutToBytes(const std::string& text, long maxBytes);
};

class ZRCardNameField {
public:
    // Every UTF-16 unit is an ASCII letter or digit, "-", "_", an ideograph U+4E00..U+9FA6 or
    // one of the keypad marks U+278B..U+2792 (the empty text too).
    static bool isInputRuleAndNumber(const std::string& text);
    // Nothing when the text has at most `maxLength` GB18030 bytes. Otherwise shows the limit's
    // message in the status toast (limits 20 and 10 have one), then answers the cut text.
    static std::optional<std::string> getSubString(const std::string& text, long maxLength);
    // Whether the whole text is exactly one code point that is not ordinary text.
    static bool hasEmoji(const std::string& text);
    static std::string disable_emoji(const std::string& text) { return ZRInputRule::disable_emoji(text); }
};
