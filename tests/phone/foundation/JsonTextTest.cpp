// Outside JSON text to values: nesting past the limit never becomes a value, since copying,
// comparing or writing one recurses once per level.
#include "phone/foundation/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/LoggedLines.h"

using phone::Json;

namespace {

std::string nested(int levels, const std::string& inside = "") {
    return std::string(levels, '[') + inside + std::string(levels, ']');
}

}  // namespace

TEST(JsonTextTest, NestingPastTheLimitIsRefusedAndBracketsInStringsDoNotCount) {
    const int limit = phone::kJsonMaxDepth;
    const std::string inString = "\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"";
    struct Case {
        const char* name;
        std::string text;
        bool parses;
        const char* error;
    } cases[] = {
        {"at the limit", nested(limit, "1"), true, ""},
        {"one past it", nested(limit + 1, "1"), false, "nested deeper than 256"},
        {"a server's 200,000 levels", "{\"data\":" + nested(200000) + "}", false, "nested deeper than 256"},
        {"objects count too", std::string(300, '{') + std::string(300, '}'), false, "nested deeper than 256"},
        {"brackets inside strings", "{\"s\":" + inString + "}", true, ""},
        {"not JSON", "{\"a\":", false, "parse error"},
        {"empty", "", false, "parse error"},
        // A NUL byte ended the text for the parser, which kept what came before it.
        {"text after a NUL", std::string("{\"a\":1}\0{\"b\":2}", 15), false, "a NUL byte at offset 7"},
        {"a number then a NUL", std::string("123\0", 4), false, "a NUL byte at offset 3"},
        {"a NUL between brackets", std::string("[\0]", 3), false, "a NUL byte at offset 1"},
        {"half a byte-order mark", "\xEF\xBB{}", false, "parse error"},
        {"a whole byte-order mark", "\xEF\xBB\xBF{}", true, ""},
        {"invalid UTF-8 in a string", "[\"\xFF\"]", false, "parse error"},
        {"a cut UTF-8 sequence", "[\"\xE6\x97\"]", false, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        Json value = phone::parseJsonText(c.text, &error);
        EXPECT_EQ(!value.is_discarded(), c.parses);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (c.parses) {
            EXPECT_EQ(value.dump(), Json::parse(c.text).dump());
        }
    }
}

TEST(JsonTextTest, ADictionaryLosesOnlyTheValuesNestedTooDeep) {
    const std::string text = "{\"kept\":1,\"deep\":{\"x\":" + nested(200000) + "},\"after\":[\"y\"],\"deeper\":" +
                             nested(300) + ",\"shallow\":" + nested(10, "2") + "}";
    std::vector<std::string> dropped;
    std::string error;
    Json value = phone::parseJsonDictionary(text, dropped, &error);
    ASSERT_FALSE(value.is_discarded()) << error;
    EXPECT_EQ(dropped, (std::vector<std::string>{"deep", "deeper"}));
    EXPECT_EQ(value, (Json{{"kept", 1}, {"after", {"y"}}, {"shallow", Json::parse(nested(10, "2"))}}));

    // A healthy store reads whole; text that is no dictionary reads as nothing.
    dropped.clear();
    EXPECT_EQ(phone::parseJsonDictionary("{\"a\":[1]}", dropped), (Json{{"a", {1}}}));
    EXPECT_TRUE(dropped.empty());
    for (const std::string& bad : {std::string("[1]"), nested(5000), std::string("{\"a\":")}) {
        EXPECT_TRUE(phone::parseJsonDictionary(bad, dropped, &error).is_discarded()) << bad.substr(0, 20);
        EXPECT_TRUE(dropped.empty());
    }
}

TEST(JsonTextTest, ValuesAreBuiltAsTheLibrarysOwnParseBuildsThem) {
    // Keys given twice keep their first place and their last value; containers of every size
    // and depth, and every kind of number, come out the same, in the same order.
    const char* texts[] = {
        R"({"b":1,"a":2,"b":3})",
        R"({"k":{"x":1},"k":[1,2],"z":null})",
        R"([{},[],{"a":[]},[{}],"",0])",
        R"({"cards":[{"card_id":"1","result":[{"id":"7","v":3000,"d":"2017-06-15"},{"id":"8","v":-1.5e3}]},{"card_id":"50","result":[]}]})",
        R"([18446744073709551615,-9223372036854775808,1.0,-0.0,1e-300,true,false,null])",
        R"("a \"quoted\" text \u00e9 \ud83d\ude00")",
        "42",
        R"({"a":{"b":{"c":{"d":[[[{"e":"f"}]]]}}}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string error;
        Json value = phone::parseJsonText(text, &error);
        ASSERT_FALSE(value.is_discarded()) << error;
        Json expected = Json::parse(text);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(value.dump(), expected.dump());
    }
    // A number past the range of a double is refused with the library's message.
    std::string error;
    EXPECT_TRUE(phone::parseJsonText("[1e400]", &error).is_discarded());
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

// Ids past 64 bits read as one double once ("1.8446744073709552e+19" for both of these): a whole
// number the integers cannot hold keeps its digits, as text; fractions and exponents stay numbers.
TEST(JsonTextTest, AWholeNumberPast64BitsKeepsItsDigits) {
    const std::string text =
        R"({"a":18446744073709551616,"b":18446744073709551617,"c":-9223372036854775809,)"
        R"("fits":18446744073709551615,"small":-9223372036854775808,"f":1.8446744073709552e19,"g":12345678901234567890123.5})";
    std::string error;
    Json value = phone::parseJsonText(text, &error);
    ASSERT_FALSE(value.is_discarded()) << error;
    EXPECT_EQ(value["a"], "18446744073709551616");
    EXPECT_EQ(value["b"], "18446744073709551617");
    EXPECT_EQ(value["c"], "-9223372036854775809");
    EXPECT_EQ(value["fits"], 18446744073709551615u);
    EXPECT_EQ(value["small"], std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(value["f"].is_number_float());
    EXPECT_TRUE(value["g"].is_number_float());
}

// A reply loses only its members past a double's range, each with a line naming the request,
// the member and where it was; 16 of them at most. Other text still refuses them.
TEST(JsonTextTest, AReplyReadsANumberPastADoublesRangeAsNull) {
    zestrel::testing::LoggedLines log;
    std::string error;
    Json reply = phone::parseJsonReply(R"({"data":{"big":1e400,"list":[1,-2e999,3],"kept":"x"},"n":7})", "card/add", &error);
    ASSERT_FALSE(reply.is_discarded()) << error;
    EXPECT_EQ(reply, Json::parse(R"({"data":{"big":null,"list":[1,null,3],"kept":"x"},"n":7})"));
    EXPECT_TRUE(log.has("card/add: a number out of range at offset 15 (\"big\") read as null"));
    EXPECT_TRUE(log.has("card/add: a number out of range at offset 31 read as null"));

    std::string many = "[";
    for (int i = 0; i < phone::kJsonMaxNulledNumbers; ++i) many += "1e400,";
    EXPECT_EQ(phone::parseJsonReply(many + "0]", "many").size(), size_t(phone::kJsonMaxNulledNumbers + 1));
    EXPECT_TRUE(phone::parseJsonReply(many + "1e400]", "many", &error).is_discarded());
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
    // Text that is no JSON after the nulling is refused as text that is no JSON.
    EXPECT_TRUE(phone::parseJsonReply(R"({"big":1e400,})", "bad", &error).is_discarded());
    EXPECT_TRUE(phone::parseJsonText(R"({"big":1e400})", &error).is_discarded());
}

