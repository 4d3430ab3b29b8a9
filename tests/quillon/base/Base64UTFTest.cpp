/*
 * Pins down the edge cases of Base64 decoding and UTF-8 conversion with small tables of inputs and
 * expected results. The Base64 half covers both the form that fills a caller's buffer and the one
 * that allocates, including what they print on failure. The UTF half checks that conversion stops
 * at a zero character, that ill-formed text fails without touching the output, and where the
 * borders of the space and CJK ranges lie.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "quillon/base/QLBase64.h"
#include "quillon/base/QLUTF.h"

using quillon::base64Decode;
using quillon::base64DecodeAlloc;
namespace StringUtils = quillon::StringUtils;

namespace {
// Decoded bytes, or "<error>" when the allocating form refuses the text.
std::string decoded(const std::string& text) {
    // Starts as null because a null pointer after the call is how a refusal is recognised; the
    // returned count is not used for that.
    unsigned char* out = nullptr;
    const int n = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<unsigned int>(text.size()), &out);
    if (out == nullptr) {
        return "<error>";
    }
    // Built from pointer and length so that decoded zero bytes survive, as the AAAA case needs.
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(n));
    // The caller owns the allocated buffer and releases it with free.
    free(out);
    return result;
}
}  // namespace

TEST(Base64, DecodesGroupsPaddingAndSkipsNonLetters) {
    struct Case { const char* in; std::string out; };
    // Four letters carry 24 bits, or three bytes. In TQ== the two letters give 12 bits: the first
    // eight are 'M' and the last four are dropped.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWFuTWFu", "ManMan"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWE", "Man"},          // unfinished group without '=' is dropped
        {"TQ", ""},
        {"TW\nFu\r\n TW E=", "ManMa"},
        {"TWFu=TWFu", "Man"},        // everything after '=' is ignored
        {"=", ""},
        {"", ""},
        {"!!!", ""},
        {"/+/+", std::string("\xff\xef\xfe", 3)},
        {"AAAA", std::string(3, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(Base64, SingleLetterBeforePaddingIsAnErrorAndAllocatesNothing) {
    testing::internal::CaptureStderr();
    unsigned char buf[16];
    unsigned int n = 99;
    // TWFu yields three bytes, then the lone T holds 6 of the 8 bits a byte needs. The count is
    // still written on failure, replacing the 99 with 3.
    EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>("TWFuT="), 6, buf, &n), 1);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "base64Decode: encoding incomplete: at least 2 bits missing");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The allocating form adds its own message on stdout to the decoder's on stderr, so both
    // streams are captured.
    EXPECT_EQ(decoded("TWFuT="), "<error>");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding");
}

TEST(UTF, ConvertsToUTF16WithSurrogatePairsAndStopsAtZero) {
    std::u16string out;
    ASSERT_TRUE(StringUtils::convertUTF8ToUTF16("\xF0\x9F\x98\x80", out));
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(out, (std::u16string{0xD83D, 0xDE00}));
    ASSERT_TRUE(StringUtils::convertUTF8ToUTF16("a\xC3\xA9\xE4\xB8\xAD", out));
    EXPECT_EQ(out, (std::u16string{u'a', 0x00E9, 0x4E2D}));
    // The explicit length keeps the bytes after the zero in the string; otherwise the literal
    // would end at "ab" and prove nothing.
    ASSERT_TRUE(StringUtils::convertUTF8ToUTF16(std::string("ab\0cd", 5), out));
    EXPECT_EQ(out, u"ab");
    out = u"keep";
    // Empty text is a success that clears the output, unlike the failures below, which keep it.
    ASSERT_TRUE(StringUtils::convertUTF8ToUTF16("", out));
    EXPECT_TRUE(out.empty());
}

TEST(UTF, IllFormedInputFailsAndLeavesTheOutputAlone) {
    const char* const bad[] = {
        "\xED\xA0\x80",          // encoded surrogate
        "\xC0\xAF",              // overlong
        "\xE0\x80\xAF",          // overlong
        "\xF5\x80\x80\x80",      // beyond U+10FFFF
        "\xF4\x90\x80\x80",      // beyond U+10FFFF
        "\xF8\x88\x80\x80\x80",  // 5-byte form
        "\x80",                  // continuation first
        "ok\xC3",                // cut short
        "\xE4\xB8",              // cut short
    };
    for (const char* text : bad) {
        std::u16string out = u"keep";
        EXPECT_FALSE(StringUtils::convertUTF8ToUTF16(text, out)) << text;
        EXPECT_EQ(out, u"keep");
        // Zero is the answer for ill-formed text as well as for empty text, so the count alone
        // cannot tell them apart.
        EXPECT_EQ(StringUtils::countUTF8Characters(text), 0);
    }
    EXPECT_EQ(StringUtils::countUTF8Characters("a\xC3\xA9\xE4\xB8\xAD"), 3);
    EXPECT_EQ(StringUtils::countUTF8Characters("\xF0\x9F\x98\x80!"), 2);
    // The cut-short lead byte lies behind the zero and is never reached, so the text counts as two
    // characters.
    EXPECT_EQ(StringUtils::countUTF8Characters(std::string("ab\0\xC3", 4)), 2);
    EXPECT_EQ(StringUtils::countUTF8Characters(""), 0);
}

TEST(UTF, WideConversionWidthsAndErrorPosition) {
    const std::string text = "x\xF0\x9F\x98\x80";
    char32_t wide[8] = {};
    char* cursor = reinterpret_cast<char*>(wide);
    const unsigned char* error = nullptr;
    ASSERT_TRUE(quillon::ConvertUTF8toWide(4, text, cursor, error));
    // The first argument is the unit width in bytes. The cursor moves past what was written, here
    // two 4-byte units.
    EXPECT_EQ(cursor, reinterpret_cast<char*>(wide + 2));
    EXPECT_EQ(wide[0], U'x');
    EXPECT_EQ(wide[1], 0x1F600u);

    char bytes[8] = {};
    char* byteCursor = bytes;
    ASSERT_TRUE(quillon::ConvertUTF8toWide(1, text, byteCursor, error));
    // Width 1 keeps the UTF-8 bytes, so the cursor moves by all five.
    EXPECT_EQ(byteCursor, bytes + text.size());

    const std::string broken = "ab\xED\xA0\x80";
    char16_t units[8] = {};
    char* unitCursor = reinterpret_cast<char*>(units);
    EXPECT_FALSE(quillon::ConvertUTF8toWide(2, broken, unitCursor, error));
    // The error points at the start of the bad sequence, offset 2. The output cursor stays put
    // even though "ab" before it was valid.
    EXPECT_EQ(error, reinterpret_cast<const unsigned char*>(broken.data()) + 2);
    EXPECT_EQ(unitCursor, reinterpret_cast<char*>(units));
}

TEST(UTF, SpaceAndCJKClassification) {
    for (char16_t c : {0x0009, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F,
                       0x205F, 0x3000}) {
        EXPECT_TRUE(StringUtils::isUnicodeSpace(c)) << std::hex << c;
    }
    // 0x0008 and 0x000E sit just outside the range 0x0009 to 0x000D, and 0x200B follows 0x200A,
    // the last space of its block.
    for (char16_t c : {0x0008, 0x000E, 0x200B, 0x0041, 0x3001}) {
        EXPECT_FALSE(StringUtils::isUnicodeSpace(c)) << std::hex << c;
    }
    for (char16_t c : {0x3042, 0xAC00, 0x4E2D, 0x9FBF, 0x2E80, 0xFE30, 0xF900, 0x31C0, 0x3100}) {
        EXPECT_TRUE(StringUtils::isCJKUnicode(c)) << std::hex << c;
    }
    // Near misses: 0x9FC0 comes directly after 0x9FBF, which the list above accepts.
    for (char16_t c : {0x9FC0, 0x2FE0, 0x0041, 0xD7B0, 0xFE50, 0x2DFF}) {
        EXPECT_FALSE(StringUtils::isCJKUnicode(c)) << std::hex << c;
    }
}
