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
    rapidjson::Document doc;
    ASSERT_TRUE(parseJsonText(doc, R"({"exceed":1.7976931348623157e308,"min":-1.7976931348623157e308})", "reply"));
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    EXPECT_TRUE(doc.Accept(writer));
}
