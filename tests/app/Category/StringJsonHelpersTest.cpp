/*
 * Pins the edge cases of the text, JSON and reply helpers, mostly through tables of inputs and
 * expected results. Bad input is expected to come back as a default, an empty optional or false,
 * and where an error should also be logged a LogCapture collects the messages. Non-ASCII
 * characters that are hard to read in source are built from their code points with u8(). The
 * picture test at the end of the reuse service part paints its own pixels, so that the position of
 * a cut can be read from a colour.
 */
#include <gtest/gtest.h>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRReuseService.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/GraphicsContext.h"

using phone::Json;

namespace {

// Collects what the shared logger is given during one test.
class LogCapture {
public:
    // Existing sinks go first, so expected errors reach this object alone and do not clutter the
    // console.
    LogCapture() {
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            // Messages below Error are dropped, so the tests can compare exact line counts.
            if (level >= phone::Logger::Level::Error) lines.push_back(m);
        });
    }
    // The sink holds this and must not outlive it. As a destructor this also runs when a failed
    // ASSERT leaves the test early.
    ~LogCapture() {
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
    }
    std::vector<std::string> lines;
};

// Encodes one code point as UTF-8: a lead byte that carries the length, then six bits per
// following byte. 0x20E3 takes the three-byte branch and gives E2 83 A3.
std::string u8(char32_t cp) {
    std::string out;
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 63));
    else if (cp < 0x10000) out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
    else out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 63)), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
    return out;
}

}  // namespace

TEST(JSONAdapter, ParsesAndWritesWithEmptyInputsGivingNothing) {
    LogCapture log;
    EXPECT_FALSE(JSONAdapter::jsonValue(""));
    // Empty text gives no value but is no error either, unlike the broken array below.
    EXPECT_TRUE(log.lines.empty());

    EXPECT_FALSE(JSONAdapter::jsonValue("[1, 2"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "json 解析异常,[1, 2");

    auto value = JSONAdapter::jsonValue(R"({"a":[1,"二"],"b":null})");
    ASSERT_TRUE(value);
    (*value)["a"].push_back(3);  // containers are ordinary, changeable values
    EXPECT_EQ((*value)["a"].size(), 3u);
    EXPECT_TRUE((*value)["b"].is_null());
    // A parsed null is a value of its own, distinct from the empty result of a failed parse.
    EXPECT_EQ(JSONAdapter::jsonValue("null"), Json(nullptr));

    // Empty containers and bare scalars give no text; only a filled object or array is written.
    EXPECT_FALSE(JSONAdapter::jsonString(Json::object()));
    EXPECT_FALSE(JSONAdapter::jsonString(Json::array()));
    EXPECT_FALSE(JSONAdapter::jsonString(Json("text")));
    EXPECT_EQ(JSONAdapter::jsonString(Json{{"card_id", 12}}), R"({"card_id":12})");
    EXPECT_EQ(JSONAdapter::jsonString(Json::array({"打卡", 1.5})), R"(["打卡",1.5])");
}

TEST(DictionaryHelper, TypedReadersGiveTheirDefaultsForMissingNullAndOtherTypes) {
    // The keys cover each JSON type, plus strings that are numeric, partly numeric or not numeric
    // at all.
    Json d = Json::parse(R"({
        "s": "12.7", "n": 12.7, "i": 5, "neg": -12.7, "null": null, "arr": [1], "dict": {"k": 1},
        "letters": "abc", "true": "true", "yes": "yes", "one": "1", "false": "false", "zero": "0",
        "padded": "  +007", "num1": 1, "num0": 0, "big": 1e12, "exp": " 2.5e2x", "bool": true
    })");
    struct IntCase { const char* key; int32_t value; };
    // The default -1 stands for missing, null and container values, while a string is always read
    // as a number: "abc" gives 0. Fractions are cut towards zero, so -12.7 gives -12, and 1e12
    // stops at the largest int32_t.
    for (IntCase c : std::vector<IntCase>{{"missing", -1}, {"null", -1}, {"letters", 0}, {"s", 12}, {"n", 12},
                                          {"neg", -12}, {"arr", -1}, {"dict", -1}, {"padded", 7},
                                          {"big", 2147483647}, {"bool", 1}}) {
        EXPECT_EQ(DictionaryHelper::zr_intForKey(d, c.key), c.value) << c.key;
    }
    struct DoubleCase { const char* key; double value; };
    // Reading skips leading blanks and stops at the first character that does not fit: " 2.5e2x"
    // gives 250.
    for (DoubleCase c : std::vector<DoubleCase>{{"missing", -1}, {"null", -1}, {"arr", -1}, {"letters", 0},
                                                {"s", 12.7}, {"n", 12.7}, {"exp", 250}}) {
        EXPECT_DOUBLE_EQ(DictionaryHelper::zr_doubleForKey(d, c.key), c.value) << c.key;
    }
    struct BoolCase { const char* key; bool value; };
    // Strings count as true for words such as "yes" and for non-zero numbers, so "  +007" is true.
    // The default here is false.
    for (BoolCase c : std::vector<BoolCase>{{"true", true}, {"yes", true}, {"one", true}, {"num1", true},
                                            {"padded", true}, {"bool", true}, {"false", false}, {"zero", false},
                                            {"num0", false}, {"missing", false}, {"null", false},
                                            {"arr", false}}) {
        EXPECT_EQ(DictionaryHelper::zr_boolForKey(d, c.key), c.value) << c.key;
    }
    // Numbers are turned into text without padding, so 5 gives "5"; containers and null give no
    // string.
    EXPECT_EQ(DictionaryHelper::zr_stringForKey(d, "i"), "5");
    EXPECT_EQ(DictionaryHelper::zr_stringForKey(d, "n"), "12.7");
    EXPECT_EQ(DictionaryHelper::zr_stringForKey(d, "s"), "12.7");
    EXPECT_FALSE(DictionaryHelper::zr_stringForKey(d, "dict"));
    EXPECT_FALSE(DictionaryHelper::zr_stringForKey(d, "null"));
    EXPECT_EQ(DictionaryHelper::zr_arrayForKey(d, "arr"), Json::array({1}));
    EXPECT_FALSE(DictionaryHelper::zr_arrayForKey(d, "dict"));
    EXPECT_EQ(DictionaryHelper::zr_dictionaryForKey(d, "dict"), Json({{"k", 1}}));
    EXPECT_FALSE(DictionaryHelper::zr_dictionaryForKey(d, "arr"));
    // A reply that is not a dictionary reads as empty.
    EXPECT_EQ(DictionaryHelper::zr_intForKey(Json::array({1}), "i"), -1);
}

TEST(StringHelper, PercentEncodingTrimAndMatch) {
    // Letters, digits and the marks - _ . ~ stay as they are. Everything else is escaped per UTF-8
    // byte, so é becomes two escapes, %C3%A9.
    const struct { const char* in; const char* out; } encodings[] = {
        {"a-b_c.d~e", "a-b_c.d~e"}, {"100%", "100%25"}, {"a b/é", "a%20b%2F%C3%A9"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"}, {"", ""},
    };
    for (const auto& e : encodings) {
        EXPECT_EQ(StringHelper::URLEncodedString(e.in), e.out);
        EXPECT_EQ(StringHelper::urlEncodeString(e.in), e.out);
        // Each row must also survive the way back, the empty text included: it decodes to an empty
        // string, not to nothing.
        EXPECT_EQ(StringHelper::urlDecodeString(e.out), std::string(e.in));
    }
    // A plus sign is kept as a plus; only %20 stands for a space.
    EXPECT_EQ(StringHelper::urlDecodeString("a+b%20c"), "a+b c");
    EXPECT_FALSE(StringHelper::urlDecodeString("%C3"));  // not UTF-8
    // A percent sign needs two hex digits after it; otherwise the whole text is refused, not just
    // the bad escape.
    EXPECT_FALSE(StringHelper::urlDecodeString("50%"));
    EXPECT_FALSE(StringHelper::urlDecodeString("%zz"));

    // The ideographic space U+3000 is trimmed like the ASCII blanks, and the space inside the text
    // stays.
    EXPECT_EQ(StringHelper::trim(" \t\n 打卡 a \r\n\u3000"), "打卡 a");
    EXPECT_EQ(StringHelper::trim("   "), "");
    // The pattern is searched for anywhere in the text and case is ignored, so card$ finds the end
    // of "Running Card".
    EXPECT_TRUE(StringHelper::match("Running Card", "card$"));
    EXPECT_TRUE(StringHelper::match("你好，世界", "\\p{P}"));
    EXPECT_FALSE(StringHelper::match("abc", "x"));
    // A pattern that does not compile counts as no match instead of throwing.
    EXPECT_FALSE(StringHelper::match("abc", "(unclosed"));
}

TEST(StringHelper, EmojiClassification) {
    // The selector 0xFE0F does not make an emoji by itself: it does after 0x2194 but not after A.
    // Nor do all pictographs count, as 0x1F600 is accepted and 0x1F914 is not.
    const struct { std::string text; bool emoji; } cases[] = {
        {u8(0xA9), true},           {u8(0x278C), false},          {u8(0x2600), true},
        {"#" + u8(0x20E3), true},   {u8(0x2194) + u8(0xFE0F), true}, {"A" + u8(0xFE0F), false},
        {u8(0x1F600), true},        {u8(0x1F914), false},         {"a", false},
        {u8(0x4E2D), false},        {u8(0x303D), true},           {u8(0x2B50), true},
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::isEmojiString(c.text), c.emoji) << c.text;

    // One emoji of four bytes and one of three, set between Chinese and ASCII text, show that
    // whole characters are removed and their neighbours are left intact.
    std::string mixed = "跑步" + u8(0x1F600) + "ok" + u8(0x2600) + "!";
    EXPECT_TRUE(StringHelper::isContainEmoji(mixed));
    EXPECT_FALSE(StringHelper::isContainEmoji("跑步ok!"));
    EXPECT_EQ(StringHelper::stringWithoutEmoji(mixed), "跑步ok!");
}

TEST(StringHelper, MeasuresWithWholePointsAndRefusesToDrawWithoutFontOrColour) {
    phone::Font font = phone::Font::systemFont(15);
    phone::Size one = StringHelper::textSizeWithFont("打卡 card", font);
    EXPECT_GT(one.width, 0);
    // A value equals its own ceiling only when it is whole.
    EXPECT_EQ(one.width, std::ceil(one.width));
    EXPECT_EQ(one.height, std::ceil(one.height));
    phone::Size wrapped = StringHelper::textSizeWithFontConstrainedToSize("打卡打卡打卡打卡打卡打卡", font, {40, 1000});
    EXPECT_LE(wrapped.width, 40);
    EXPECT_GT(wrapped.height, one.height);
    // Only the spacing argument differs, 0 against 10, so the extra height comes from the gaps
    // between wrapped lines.
    double h1 = StringHelper::getSpaceLabelHeightwithSpeace("一行一行一行一行一行一行一行", 0, font, 60);
    double h2 = StringHelper::getSpaceLabelHeightwithSpeace("一行一行一行一行一行一行一行", 10, font, 60);
    EXPECT_GT(h2, h1);
    auto attributed = StringHelper::stringWithParagraphlineSpeace("abc", 4, phone::Color(1, 0, 0, 1), font);
    EXPECT_EQ(attributed.attributesAt(0).kern, 1.5);

    LogCapture log;
    phone::GraphicsContext context(phone::Size(20, 20));
    // Font and colour are left out one at a time, and each call must log exactly its own message.
    StringHelper::drawTextInRect(context, "x", phone::Rect(0, 0, 20, 20), std::nullopt, phone::Color(0, 0, 0, 1));
    StringHelper::drawTextInRect(context, "x", phone::Rect(0, 0, 20, 20), font, std::nullopt);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Draw text error! Font can not be nil!",
                                                   "Draw text error! Color can not be nil!"}));
}

TEST(ZRReuseService, CutsTheCentredSquareAndTellsChinese) {
    std::vector<uint8_t> px(300 * 200 * 4, 0);
    // Red steps from 0 to 200 at x = 50, which is where a centred 200 square starts: (300 - 200) /
    // 2. A cut placed one column too far left would read 0 at its first pixel.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) px[(size_t(y) * 300 + x) * 4 + 0] = uint8_t(x < 50 ? 0 : 200), px[(size_t(y) * 300 + x) * 4 + 3] = 255;
    auto image = phone::Image::fromRGBA(300, 200, px.data());
    auto square = ZRReuseService::cutImage(image);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->pixelWidth(), 200);
    EXPECT_EQ(square->pixelHeight(), 200);
    EXPECT_NEAR(square->pixelColor(0, 0).red, 200 / 255.0, 0.01);  // the left edge is at 50
    // The row stride of the large buffer lets its corner serve as a 10 by 10 picture. Already
    // square, it must come back as the same object.
    auto same = phone::Image::fromRGBA(10, 10, px.data(), 300 * 4);
    EXPECT_EQ(ZRReuseService::cutImage(same), same);

    // Both ends are outside the range: 0x4E00 and 0x9FFF give false, 0x4E01 gives true. One
    // character inside it is enough for a mixed text.
    EXPECT_FALSE(ZRReuseService::IsChinese(u8(0x4E00)));
    EXPECT_TRUE(ZRReuseService::IsChinese(u8(0x4E01)));
    EXPECT_TRUE(ZRReuseService::IsChinese("run 跑"));
    EXPECT_FALSE(ZRReuseService::IsChinese(""));
    EXPECT_FALSE(ZRReuseService::IsChinese(u8(0x9FFF)));
}

#include "app/Category/HttpStatus.h"

TEST(HttpStatus, ReadsStatusAndMessageOfAReply) {
    // A status that is missing, null or a container reads as -1, but a string is parsed, so "1"
    // gives 1 and "abc" gives 0. A numeric message becomes text.
    const struct {
        const char* reply;
        int64_t status;
        std::optional<std::string> message;
    } cases[] = {
        {R"({"result":{"status":1,"msg":"成功"}})", 1, "成功"},
        {R"({"result":{"status":"1","msg":"ok"}})", 1, "ok"},
        {R"({"result":{"status":110,"msg":404}})", 110, "404"},
        {R"({"result":{"status":null}})", -1, std::nullopt},
        {R"({"result":{"msg":null}})", -1, std::nullopt},
        {R"({"result":{"status":[1]}})", -1, std::nullopt},
        {R"({"result":"ok"})", -1, std::nullopt},
        {R"({"data":{}})", -1, std::nullopt},
        {R"([1])", -1, std::nullopt},
        {R"({"result":{"status":"abc"}})", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        Json reply = Json::parse(c.reply);
        EXPECT_EQ(HttpStatus::statusCode(reply), c.status) << c.reply;
        EXPECT_EQ(HttpStatus::statusMessage(reply), c.message) << c.reply;
    }
}
