// JSON text from outside: parsed without recursion, refused with one line when it is not JSON,
// nests too deep or holds a number a double cannot carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "quillon/base/QLJsonText.h"

using quillon::utils::kJsonMaxDepth;
using quillon::utils::parseJsonText;

namespace {

// What the engine log writes while it lives (the log goes to standard output).
struct Captured {
    Captured() { ::testing::internal::CaptureStdout(); }
    std::string text() { return ::testing::internal::GetCapturedStdout(); }
};

std::string nested(unsigned depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (unsigned i = 0; i < depth; ++i) text += open;
    for (unsigned i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

TEST(JsonText, ReadsDocumentsAndKeepsTheirValues) {
    rapidjson::Document doc;
    ASSERT_TRUE(parseJsonText(doc, R"({"a":[1,-2,3.5,"x",true,null],"b":{"c":18446744073709551615}})", "reply"));
    EXPECT_EQ(doc["a"][1].GetInt(), -2);
    EXPECT_DOUBLE_EQ(doc["a"][2].GetDouble(), 3.5);
    EXPECT_STREQ(doc["a"][3].GetString(), "x");
    EXPECT_EQ(doc["b"]["c"].GetUint64(), 18446744073709551615ull);
    ASSERT_TRUE(parseJsonText(doc, nested(kJsonMaxDepth), "deep but allowed"));
    EXPECT_TRUE(doc.IsArray());
    ASSERT_TRUE(parseJsonText(doc, "\xEF\xBB\xBF[\"\xE6\x97\xA5\"]", "with a byte-order mark"));
    EXPECT_STREQ(doc[0].GetString(), "\xE6\x97\xA5");
}

TEST(JsonText, RefusesWithOneLineNamingTheSource) {
    struct Case {
        std::string text, reason;
    } cases[] = {
        {nested(kJsonMaxDepth + 1), "nested deeper than 256 levels"},
        {std::string(400000, '['), "nested deeper than 256 levels"},
        {nested(100000, "{\"k\":", "}"), "nested deeper than 256 levels"},
        {R"({"exceed":5e308})", "a number out of range"},
        {R"([1e400])", "not JSON"},
        {R"([NaN])", "not JSON"},
        {R"({"a":1)", "not JSON"},
        {"", "not JSON"},
        {"[1] [2]", "not JSON"},
        // A NUL byte ended the text for the reader, which kept what came before it.
        {std::string("{\"a\":1}\0{\"b\":2}", 15), "a NUL byte at offset 7"},
        {std::string("123\0", 4), "a NUL byte at offset 3"},
        {std::string("[\0]", 3), "a NUL byte at offset 1"},
        {"\xEF\xBB{}", "an incomplete byte-order mark"},
        {"\xEF{}", "an incomplete byte-order mark"},
        {"[\"\xFF\"]", "not JSON"},
        {"[\"\xE6\x97\"]", "not JSON"},
        {"[\"\xED\xA0\x80\"]", "not JSON"},
        {"[\"\xC0\xAF\"]", "not JSON"},
        // Escaped, a lone surrogate would come out as the bytes refused just above.
        {R"(["\uDDDD"])", "a lone surrogate"},
        {R"({"\uDC00":1})", "a lone surrogate"},
        {R"(["\uD800x"])", "not JSON"},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        doc.SetObject();
        Captured capture;
        EXPECT_FALSE(parseJsonText(doc, c.text, "game.json")) << c.text.substr(0, 40);
        const std::string log = capture.text();
        EXPECT_TRUE(doc.IsNull());
        EXPECT_EQ(log.rfind("game.json: ", 0), 0u) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.text.substr(0, 40) << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(JsonText, WhatParsedCanBeWrittenBack) {
    {
        // A surrogate pair is one character, written back as UTF-8 the reader takes again.
        rapidjson::Document pair;
        ASSERT_TRUE(parseJsonText(pair, R"(["\uD83D\uDE00"])", "pair"));
        EXPECT_STREQ(pair[0].GetString(), "\xF0\x9F\x98\x80");
    }
    rapidjson::Document doc;
    ASSERT_TRUE(parseJsonText(doc, R"({"exceed":1.7976931348623157e308,"min":-1.7976931348623157e308})", "reply"));
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    EXPECT_TRUE(doc.Accept(writer));
}

TEST(JsonText, NullValueModeNullsEachOutOfRangeNumberAloneWithALine) {
    using quillon::utils::JsonOutOfRange;
    rapidjson::Document doc;
    Captured capture;
    ASSERT_TRUE(parseJsonText(doc, R"({"a":1e999, "s":"1e999", "b":[1.8e308,2], "k\"q" : -5e308, "c":3})", "reply",
                              JsonOutOfRange::NullValue));
    const std::string log = capture.text();
    EXPECT_TRUE(doc["a"].IsNull());
    EXPECT_STREQ(doc["s"].GetString(), "1e999");
    EXPECT_TRUE(doc["b"][0].IsNull());
    EXPECT_EQ(doc["b"][1].GetInt(), 2);
    EXPECT_TRUE(doc["k\"q"].IsNull());
    EXPECT_EQ(doc["c"].GetInt(), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find("reply: a number out of range at offset 5 (\"a\") read as null"), std::string::npos) << log;
    EXPECT_NE(log.find("at offset 30 read as null"), std::string::npos) << log;
    EXPECT_NE(log.find("(\"k\\\"q\") read as null"), std::string::npos) << log;

    // Other faults still refuse the text, and so do more nulled numbers than the bound.
    std::string many = "[";
    for (unsigned i = 0; i <= quillon::utils::kJsonMaxNulledNumbers; ++i) many += i ? ",1e999" : "1e999";
    for (const std::string& text : {std::string(R"({"a":1e999,"b":)"), nested(kJsonMaxDepth + 1), many + "]"}) {
        Captured refused;
        EXPECT_FALSE(parseJsonText(doc, text, "reply", JsonOutOfRange::NullValue)) << text.substr(0, 30);
        EXPECT_NE(refused.text().find("reply: "), std::string::npos);
        EXPECT_TRUE(doc.IsNull());
    }
}
