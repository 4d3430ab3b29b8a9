/*
 * Checks regular expressions and Unicode helpers on UTF-8 text that mixes ASCII, Chinese and
 * emoji. Positions are counted in bytes or in UTF-16 units while patterns match whole code points,
 * so many expected numbers come from adding up what each character takes in one of these units.
 * The tests share no changing state, only a constant pattern.
 */
#include "phone/foundation/Error.h"
#include "phone/foundation/Regex.h"
#include "phone/foundation/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace phone;

namespace {
// Any one code point outside the ranges a name may use (a negated class of \u ranges, with a
// literal CR and LF inside it).
const std::string kNonText =
    "[^\\u0020-\\u007E\\u00A0-\\u00BE\\u2E80-\\uA4CF\\uF900-\\uFAFF\\uFE30-\\uFE4F\\uFF00-\\uFFEF\\u0080-\\u009F"
    "\\u2000-\\u201f\r\n]";
}  // namespace

TEST(RegexTest, WholeTextMatchSearchAndCaseInsensitivity) {
    // The star lets the empty text match; the anchors make one character outside the class, such
    // as a space, reject the whole text.
    Regex name("^[a-zA-Z一-龥\\d]*$");
    struct Case {
        const char* text;
        bool ok;
    };
    for (auto c : {Case{"", true}, Case{"跑步abc12", true}, Case{"跑 步", false}, Case{"a!", false}, Case{"😀", false}})
        EXPECT_EQ(name.matches(c.text), c.ok) << c.text;

    Regex word("zestrel", Regex::CaseInsensitive);
    EXPECT_TRUE(word.search("I use ZeStReL daily"));
    // The same pattern fails here because matches wants the whole text, while search accepts a
    // part of it.
    EXPECT_FALSE(word.matches("I use ZeStReL daily"));
    EXPECT_FALSE(Regex("zestrel").search("ZESTREL"));
    EXPECT_THROW(Regex("([unclosed"), Exception);
}

TEST(RegexTest, PunctuationClassAndCodePointRanges) {
    Regex punct("\\p{P}");
    // The three are the full-width comma, the full-width exclamation mark and the ASCII full stop.
    EXPECT_EQ(punct.numberOfMatches("你好，世界！ok."), 3u);
    EXPECT_EQ(punct.replaceAll("你好，世界！ok.", ""), "你好世界ok");

    Regex nonText(kNonText, Regex::CaseInsensitive);
    EXPECT_EQ(nonText.replaceAll("跑步😀ab❤️c\r\n", ""), "跑步abc\r\n");  // U+2764 and U+FE0F go too
    EXPECT_TRUE(nonText.matches("\u2764"));
    EXPECT_FALSE(nonText.matches("😀😀"));  // one code point only
    EXPECT_TRUE(nonText.matches("😀"));     // a supplementary code point is one character
}

TEST(RegexTest, MatchRangesInBytesAndUtf16Units) {
    Regex r("(\\d+)(x)?");
    auto all = r.allMatches("😀12跑345");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range().begin, 4u);  // after the 4-byte emoji
    EXPECT_EQ(all[0].range().utf16Location, 2u);  // after its surrogate pair
    EXPECT_EQ(all[0].groups[1].utf16Length, 2u);
    // An optional group that took no part is reported as not found, which differs from an empty
    // match.
    EXPECT_FALSE(all[0].groups[2].found);
    // Bytes: 4 for the emoji, 2 for the digits, 3 for the ideograph make 9. In UTF-16 units the
    // same text is 2 + 2 + 1 = 5.
    EXPECT_EQ(all[1].range().begin, 9u);
    EXPECT_EQ(all[1].range().utf16Location, 5u);
    EXPECT_EQ(r.replaceAll("a1b22", "<$1>"), "a<1>b<22>");
    EXPECT_FALSE(r.firstMatch("none").has_value());
}

TEST(UnicodeTest, ComposedCharactersKeepClustersWhole) {
    // All but "a" and the ideograph are several code points each: a combining accent, joined
    // emoji, a flag pair, a keycap and a skin tone. Splitting by code point would give more than
    // seven pieces.
    std::vector<std::string> want = {"a", "e\u0301", "👨‍👩‍👧", "🇨🇳", "#\uFE0F\u20E3", "跑", "👍🏽"};
    std::string text;
    for (auto& s : want) text += s;
    EXPECT_EQ(unicode::composedCharacters(text), want);
    EXPECT_TRUE(unicode::composedCharacters("").empty());
}

TEST(UnicodeTest, Utf16LengthIndexingAndReplacement) {
    std::string t = "a😀跑";
    // Units: "a" at 0, the emoji's surrogate pair at 1 and 2, the ideograph at 3.
    EXPECT_EQ(unicode::utf16Length(t), 4u);
    EXPECT_EQ(unicode::utf16UnitAt(t, 1), 0xD83D);
    EXPECT_EQ(unicode::utf16UnitAt(t, 3), u'跑');
    EXPECT_EQ(unicode::utf16Substring(t, 1, 2), "😀");
    EXPECT_EQ(unicode::utf16Substring(t, 1, 1), "\uFFFD");  // half a pair
    EXPECT_EQ(unicode::utf16Replace(t, 1, 2, "步步"), "a步步跑");
    // A location equal to the length is allowed for an empty range and appends, whereas reading
    // the unit there throws.
    EXPECT_EQ(unicode::utf16Replace(t, 4, 0, "!"), "a😀跑!");
    EXPECT_THROW(unicode::utf16UnitAt(t, 4), Exception);
    // The range would end at 3 + 2 = 5, past the length of 4.
    EXPECT_THROW(unicode::utf16Substring(t, 3, 2), Exception);
    EXPECT_EQ(unicode::fromUtf16(unicode::toUtf16(t)), t);
    // These are the first two bytes of a three-byte character; converting them gives one
    // replacement character for the pair, not one for each byte.
    EXPECT_FALSE(unicode::isValidUtf8("\xE8\xB7"));
    EXPECT_EQ(unicode::toUtf16("\xE8\xB7"), u"\uFFFD");
}

TEST(UnicodeTest, Gb18030CountsAndRefusesASplitCharacter) {
    auto bytes = unicode::encodeGB18030("a跑步一二三");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 11u);  // 1 + 5 × 2
    EXPECT_EQ(unicode::decodeGB18030(*bytes), "a跑步一二三");
    EXPECT_EQ(unicode::decodeGB18030(bytes->substr(0, 10)), std::nullopt);  // cuts the fifth ideograph
    // 9 bytes are 1 + 4 × 2, which ends on a character boundary, so the shortened text decodes.
    EXPECT_EQ(unicode::decodeGB18030(bytes->substr(0, 9)), "a跑步一二");
    EXPECT_EQ(unicode::encodeGB18030("😀")->size(), 4u);
    EXPECT_EQ(unicode::decodeGB18030(*unicode::encodeGB18030("😀")), "😀");
    EXPECT_EQ(unicode::encodeGB18030("\xFF"), std::nullopt);
    EXPECT_EQ(unicode::decodeGB18030("\x81\x30"), std::nullopt);  // a four-byte sequence cut in half
    // Empty input is valid and gives an empty text, not the nullopt that marks a failure.
    EXPECT_EQ(unicode::decodeGB18030(""), "");
}
