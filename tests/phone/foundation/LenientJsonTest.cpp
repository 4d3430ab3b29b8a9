/*
 * Pins down how loose text and JSON values become booleans, integers, doubles and strings, and how
 * Base64 text is encoded and decoded. The number readers use as much of the front of a text as
 * they can and ignore the rest; integers beyond the 64-bit range are held at its limits. Two
 * tables drive the text and decoding checks, and each row's text is streamed into the failure
 * message, so a failed line names its input. The Base64 part works with counted strings, because
 * bytes such as NUL have to survive the round trip.
 */
#include "phone/foundation/Base64.h"
#include "phone/foundation/LenientJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using phone::Base64;
using phone::Json;
using phone::LenientJson;

// The same text goes through three independent readers, and they may disagree. "4.9e2x" gives the
// integer 4, as integer reading ends at the point, but the double 490, as the double reader also
// takes the exponent. Likewise "1e3" is 1 as an integer and 1000 as a double.
TEST(LenientJsonTest, TextsReadTheirLeadingValueAsThePlatformDoes) {
    struct Case {
        const char* text;
        bool flag;
        int64_t integer;
        double number;
    };
    const Case cases[] = {
        {"", false, 0, 0},
        {"  42abc", true, 42, 42},
        {"-7.9", true, -7, -7.9},
        {"+0012", true, 12, 12},
        {"4.9e2x", true, 4, 490},
        {"1e3", true, 1, 1000},
        {"yes", true, 0, 0},
        {"True", true, 0, 0},
        {"false", false, 0, 0},
        {"0.5", false, 0, 0.5},  // the flag reads the digit after the zeros: "."
        {"000", false, 0, 0},
        {"0x1F", false, 0, 0},  // no hexadecimal
        {"inf", false, 0, 0},
        {"nan", false, 0, 0},
        {"99999999999999999999", true, std::numeric_limits<int64_t>::max(), 1e20},
        {"-99999999999999999999", true, std::numeric_limits<int64_t>::min(), -1e20},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min(), -9223372036854775808.0},
    };
    for (const auto& c : cases) {
        // The flag follows letters as well as digits: "yes" and "True" are true although both of
        // their numbers are 0.
        EXPECT_EQ(LenientJson::boolFromText(c.text), c.flag) << c.text;
        EXPECT_EQ(LenientJson::integerFromText(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(LenientJson::doubleFromText(c.text), c.number) << c.text;
    }
}

// Covers the conversions from typed JSON values, where a plain cast would be undefined or wrap
// around: doubles beyond int64_t, NaN and large unsigned numbers.
TEST(LenientJsonTest, ValuesOfEveryKindWithoutOverflow) {
    // Fractions are cut towards zero, so 12.9 gives 12 and -12.9 gives -12, not -13.
    EXPECT_EQ(LenientJson::integerValue(Json(12.9)), 12);
    EXPECT_EQ(LenientJson::integerValue(Json(-12.9)), -12);
    EXPECT_EQ(LenientJson::integerValue(Json(1e30)), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LenientJson::integerValue(Json(-1e30)), std::numeric_limits<int64_t>::min());
    // An unsigned value above the signed maximum is held at that maximum; a cast would turn it
    // into -1.
    EXPECT_EQ(LenientJson::integerValue(Json(std::numeric_limits<uint64_t>::max())), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LenientJson::integerValue(Json(true)), 1);
    EXPECT_EQ(LenientJson::integerValue(Json("8000")), 8000);
    EXPECT_EQ(LenientJson::truncated(std::nan("")), 0);
    // This double is 2^63, one more than the largest int64_t. That maximum has no exact double and
    // rounds up to this very value, so a range check written with "greater than" would let it
    // through to an overflowing cast.
    EXPECT_EQ(LenientJson::truncated(9223372036854775808.0), std::numeric_limits<int64_t>::max());

    EXPECT_EQ(LenientJson::doubleValue(Json(false)), 0.0);
    EXPECT_EQ(LenientJson::doubleValue(Json("2.5kg")), 2.5);
    EXPECT_EQ(LenientJson::boolValue(Json(0.0)), false);
    EXPECT_EQ(LenientJson::boolValue(Json("YES")), true);

    EXPECT_EQ(LenientJson::stringValue(Json(12.0)), "12") << "a whole number keeps no fraction";
    EXPECT_EQ(LenientJson::stringValue(Json(2.5)), "2.5");
    EXPECT_EQ(LenientJson::stringValue(Json(-3)), "-3");
    EXPECT_EQ(LenientJson::stringValue(Json(true)), "1");
    EXPECT_EQ(LenientJson::stringValue(Json("文")), "文");

    // Null, arrays and objects have no scalar reading, so the result is empty, which differs from
    // a converted 0 or false.
    for (const Json& none : {Json(), Json::array({1}), Json::object({{"a", 1}})}) {
        EXPECT_FALSE(LenientJson::boolValue(none)) << none.dump();
        EXPECT_FALSE(LenientJson::integerValue(none)) << none.dump();
        EXPECT_FALSE(LenientJson::doubleValue(none)) << none.dump();
        EXPECT_FALSE(LenientJson::stringValue(none)) << none.dump();
    }
}

TEST(Base64Test, RoundTripsAndRefusesWhatIsNotBase64) {
    // Lengths 0 to 3 meet each padding case. The four-byte string is given its length, since it
    // starts with a NUL and would otherwise be empty.
    for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                    std::string("\0\xFF\x10\x80", 4), std::string(1000, '\x7F')}) {
        std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        auto back = Base64::decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
    }
    EXPECT_EQ(Base64::encode(std::string("Man")), "TWFu");
    // Two bytes fill three characters, and one "=" brings the group up to four.
    EXPECT_EQ(Base64::encode(std::string("Ma")), "TWE=");

    struct Case {
        const char* text;
        bool strict;   // decodes in Strict mode
        bool lenient;  // decodes in Lenient mode
    };
    // Strict wants complete padding and no white space, while Lenient forgives both. Neither
    // accepts surplus padding, data after the padding, foreign characters or a single character,
    // which carries 6 bits and so cannot make a byte.
    const Case cases[] = {
        {"TWE=", true, true},   {"TWE", false, true},      {"TW E=\n", false, true}, {"TWE==", false, false},
        {"T===", false, false}, {"TWE=TWE=", false, false}, {"TW*=", false, false},   {"T", false, false},
        {"TWFu", true, true},   {"", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::decode(c.text, Base64::Mode::Strict).has_value(), c.strict) << c.text;
        EXPECT_EQ(Base64::decode(c.text, Base64::Mode::Lenient).has_value(), c.lenient) << c.text;
    }
    // Kept out of the table because its const char* texts end at the first NUL; the counted string
    // carries the NUL into the decoder.
    EXPECT_EQ(Base64::decode(std::string("TWE\0", 4)), std::nullopt) << "a NUL is not base64";
}
