/*
 * Checks the conversion between JSON and typed records in both directions, along with the date
 * patterns it uses. The record types carry the mapping in their own schema (key table, date
 * pattern, exclusion, hook), so a test passes JSON in and compares either the fields or the JSON
 * that comes out again. The fixture pins the process time zone before each test and puts it back
 * afterwards, since the expected date texts and epoch seconds agree only at UTC+8.
 */
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "StoreFixtures.h"
#include "phone/store/JsonMapper.h"

using namespace storetest;
using phone::Date;
using phone::Json;
using phone::JsonMapper;

namespace {

// Shaped like the app's records: server keys, a key path, a date pattern, an excluded property
// and a setter side effect.
struct Entry : phone::Object {
    PHONE_RECORD(Entry)
    std::string cardId;
    std::string name;
    std::string day;          // "result.punch_date"
    // The default differs from 0 so that a reset can be told from a failed conversion: null gives
    // 7, while the text "abc" gives 0.
    int64_t style = 7;
    bool enabled = false;
    double score = 0;
    Date when;                // text "yyyy-MM-dd HH:mm:ss"
    std::string whenDay;      // derived from when by the hook
    // It has no date pattern in the schema, so it is read with the default patterns and written as
    // seconds since 1970, not as text. Unreadable text leaves it empty, where the plain Date above
    // falls back to second 0.
    std::optional<Date> stamp;
    std::string passWord;
    double startTime = 0;     // excluded from the mapper
    std::shared_ptr<Sample> sample;
    std::vector<std::shared_ptr<Sample>> samples;

    static const phone::Schema& schema() {
        // Built on the first call and shared by later ones, so the returned reference stays valid
        // for the rest of the run.
        static const phone::Schema s =
            phone::SchemaBuilder<Entry>("Entry")
                .primaryKey("cardId", &Entry::cardId)
                .property("name", &Entry::name)
                .property("day", &Entry::day)
                .property("style", &Entry::style)
                .property("enabled", &Entry::enabled)
                .property("score", &Entry::score)
                .property("when", &Entry::when)
                .property("whenDay", &Entry::whenDay)
                .property("stamp", &Entry::stamp)
                .property("passWord", &Entry::passWord)
                .property("startTime", &Entry::startTime)
                .link("sample", &Entry::sample)
                .list("samples", &Entry::samples)
                .jsonKeys({{"cardId", "card_id"}, {"name", "card_name"}, {"day", "result.punch_date"}})
                .jsonDateFormat("when", "yyyy-MM-dd HH:mm:ss")
                .jsonExclude({"startTime"})
                .jsonOnSet([](Entry& e, const std::string& property) {
                    // The hook is told which property was just set and has to filter by name. It
                    // reads e.when, so it depends on running after the new value is in place.
                    if (property == "when") e.whenDay = JsonMapper::formatDate(e.when, "yyyy-MM-dd");
                })
                .build();
        return s;
    }
};

// A plain type that is never stored, mapped from rows of the bundled database.
struct Calorie {
    std::string cardId;
    int64_t calorieValue = 0;
    // A row without unit_value leaves this at its initializer, so the 0 here is what the test of a
    // missing column sees.
    int64_t unitValue = 0;
    static const phone::Schema& schema() {
        // Neither a phone::Object base nor a primary key is needed for mapping; the schema alone
        // is enough.
        static const phone::Schema s = phone::SchemaBuilder<Calorie>("Calorie")
                                           .property("cardId", &Calorie::cardId)
                                           .property("calorieValue", &Calorie::calorieValue)
                                           .property("unitValue", &Calorie::unitValue)
                                           .jsonKeys({{"cardId", "card_id"}, {"calorieValue", "calorie_value"}, {"unitValue", "unit_value"}})
                                           .build();
        return s;
    }
};

class JsonMapperTest : public ::testing::Test {
protected:
    // Local time is China's for the whole test, whatever the machine says.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The text is copied at once because the pointer from getenv may no longer hold after the
        // setenv below.
        oldTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        // In a POSIX TZ string the sign counts westwards, so "CST-8" means eight hours ahead of
        // UTC, without daylight saving. The last argument replaces a value that is already set.
        setenv("TZ", "CST-8", 1);
        // The C library keeps the zone it has read; tzset makes it take up the changed variable.
        // TearDown needs the same call after restoring.
        tzset();
    }
    void TearDown() override {
        // An unset TZ and an empty one can mean different zones, so hadTz_ decides between setting
        // the old text and removing the variable.
        if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string oldTz_;
    bool hadTz_ = false;
};

// Each case reads a one-key object into a new Entry, writes that back and compares a single output
// key, so reading and writing are covered together.
TEST_F(JsonMapperTest, CoercesServerValuesLeniently) {
    struct Case {
        Json input;
        const char* outKey;  // key in toJson's output
        Json expected;
    };
    // Dates worked at UTC+8: 1488643200 is 2017-03-05 00:00:00 local, and 30600 seconds (8 h 30
    // min) more give 1488673800, 08:30:00. Unreadable text in a plain Date gives second 0, which
    // prints as 08:00:00 on 1970-01-01. The dotted key "result.punch_date" is written as a nested
    // object, even when the input had no object there.
    const Case cases[] = {
        {{{"card_id", 12}}, "card_id", "12"},
        {{{"card_id", 12.0}}, "card_id", "12"},
        {{{"card_id", 2.5}}, "card_id", "2.5"},
        {{{"card_id", true}}, "card_id", "1"},
        {{{"card_id", nullptr}}, "card_id", ""},
        {{{"style", "42"}}, "style", 42},
        {{{"style", " 42 "}}, "style", 42},
        {{{"style", "42.9"}}, "style", 42},
        {{{"style", 42.9}}, "style", 42},
        {{{"style", true}}, "style", 1},
        {{{"style", "abc"}}, "style", 0},
        {{{"style", nullptr}}, "style", 7},  // null gives the default
        {{{"enabled", 1}}, "enabled", true},
        {{{"enabled", 0}}, "enabled", false},
        {{{"enabled", "1"}}, "enabled", true},
        {{{"enabled", "0"}}, "enabled", false},
        {{{"enabled", "true"}}, "enabled", true},
        {{{"enabled", "false"}}, "enabled", false},
        {{{"enabled", "YES"}}, "enabled", true},
        {{{"score", "2.5"}}, "score", 2.5},
        {{{"score", 3}}, "score", 3.0},
        {{{"score", "n/a"}}, "score", 0.0},
        {{{"when", "2017-03-05 08:30:00"}}, "when", "2017-03-05 08:30:00"},
        {{{"when", 1488673800}}, "when", "2017-03-05 08:30:00"},   // seconds since 1970
        {{{"when", "1488673800"}}, "when", "2017-03-05 08:30:00"}, // seconds as text
        {{{"when", "5 March"}}, "when", "1970-01-01 08:00:00"},    // unreadable: no date
        {{{"stamp", "2017-03-05"}}, "stamp", 1488643200.0},         // default patterns, local midnight
        {{{"stamp", "2017-03-05 08:30:00"}}, "stamp", 1488673800.0},
        {{{"stamp", "garbage"}}, "stamp", nullptr},
        {{{"stamp", nullptr}}, "stamp", nullptr},
        {{{"result", {{"punch_date", "2017-03-05"}}}}, "result", {{"punch_date", "2017-03-05"}}},
        {{{"result", "not an object"}}, "result", {{"punch_date", ""}}},
    };
    for (const auto& c : cases) {
        auto e = JsonMapper::fromJson<Entry>(c.input);
        // Stops the test on a null record, since the next line dereferences it; the dumped input
        // tells which case it was.
        ASSERT_TRUE(e) << c.input.dump();
        // Text and numbers do not compare equal here, so card_id 12 must really come out as "12".
        EXPECT_EQ(JsonMapper::toJson(*e)[c.outKey], c.expected) << c.input.dump();
    }
}

TEST_F(JsonMapperTest, KeyTableHookExclusionsAndUnknownKeys) {
    // Mixes what should be taken with what should be passed over: "name" competes with its mapped
    // key "card_name", "unknown" has no property, and the 5 among the samples is not an object.
    // That element is dropped, so three entries give two samples and the text "3" lands at index
    // 1.
    Json in = {{"card_id", "50"},    {"card_name", "Weight"}, {"name", "not read"}, {"result", {{"punch_date", "2017-03-05"}}},
               {"when", "2017-03-05 23:59:59"}, {"startTime", 99}, {"unknown", {1, 2}}, {"passWord", "secret"},
               {"sample", {{"value", 2}}}, {"samples", {{{"value", 1}}, 5, {{"value", "3"}}}}};
    auto e = JsonMapper::fromJson<Entry>(in);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->cardId, "50");
    EXPECT_EQ(e->name, "Weight") << "a mapped property is read from its server key only";
    EXPECT_EQ(e->day, "2017-03-05");
    EXPECT_EQ(e->whenDay, "2017-03-05") << "the hook ran after the date was set";
    EXPECT_EQ(e->startTime, 0) << "excluded";
    ASSERT_TRUE(e->sample);
    EXPECT_EQ(e->sample->value, 2);
    ASSERT_EQ(e->samples.size(), 2u);
    EXPECT_EQ(e->samples[1]->value, 3);

    // The names given here are left out for this call, in addition to startTime, which the schema
    // excludes.
    Json out = JsonMapper::toJson(*e, {"passWord", "whenDay"});
    EXPECT_FALSE(out.contains("passWord"));
    EXPECT_FALSE(out.contains("whenDay"));
    EXPECT_FALSE(out.contains("startTime"));
    EXPECT_FALSE(out.contains("cardId"));
    EXPECT_EQ(out["card_name"], "Weight");
    EXPECT_EQ(out["result"], (Json{{"punch_date", "2017-03-05"}}));
    EXPECT_EQ(out["sample"]["value"], 2.0);
    EXPECT_EQ(out["samples"].size(), 2u);

    // Round trip: the output reads back into an equal record.
    auto back = JsonMapper::fromJson<Entry>(out);
    // The password was not in the output, so the second record holds an empty one; the same
    // exclusions keep that difference out of the comparison.
    EXPECT_EQ(JsonMapper::toJson(*back, {"passWord", "whenDay"}), out);
}

TEST_F(JsonMapperTest, UpdateArraysAndPlainTypes) {
    auto e = JsonMapper::fromJson<Entry>({{"style", 3}, {"card_name", "a"}});
    // update works on the existing record, so a null and an absent key differ: style goes from 3
    // back to 7, while card_name is not mentioned and stays "a".
    JsonMapper::update(*e, {{"style", nullptr}, {"score", 1.5}});
    EXPECT_EQ(e->style, 7) << "null resets to the default";
    EXPECT_EQ(e->name, "a") << "absent keys leave the value";
    EXPECT_EQ(e->score, 1.5);

    // Input that is not an object gives a null pointer rather than a record of defaults, so
    // callers can tell the two apart.
    EXPECT_EQ(JsonMapper::fromJson<Entry>(Json::array()), nullptr);
    EXPECT_EQ(JsonMapper::fromJson<Entry>(Json()), nullptr);
    // The "x" is skipped instead of failing the whole array or leaving a null element. Input that
    // is not an array gives an empty list.
    EXPECT_EQ(JsonMapper::arrayFromJson<Entry>(Json::array({{{"card_id", "1"}}, "x", {{"card_id", 2}}})).size(), 2u);
    EXPECT_TRUE(JsonMapper::arrayFromJson<Entry>(Json::object()).empty());

    auto cal = JsonMapper::fromJson<Calorie>({{"card_id", 5}, {"calorie_value", "300"}});
    EXPECT_EQ(cal->cardId, "5");
    EXPECT_EQ(cal->calorieValue, 300);
    EXPECT_EQ(cal->unitValue, 0) << "a missing column leaves 0";
}

TEST_F(JsonMapperTest, DatePatterns) {
    // The fraction .25 is exact in binary, so comparing the dates for equality is reliable here.
    EXPECT_EQ(JsonMapper::parseDate("2017-03-05 08:30:00.250", "yyyy-MM-dd HH:mm:ss.SSS"), Date(1488673800.25));
    EXPECT_EQ(JsonMapper::formatDate(Date(1488673800.25), "yyyyMMddHHmmssSSS"), "20170305083000250");
    // Text in single quotes is copied literally, and a single M or d writes no leading zero.
    EXPECT_EQ(JsonMapper::formatDate(Date(1488673800), "yyyy'年'M'月'd'日'"), "2017年3月5日");
    EXPECT_EQ(JsonMapper::parseDate("2017-3-5", "yyyy-M-d"), Date(1488643200));
    // Month 13 is refused, not carried into the next year, and text left over after the pattern
    // fails the whole parse.
    EXPECT_FALSE(JsonMapper::parseDate("2017-13-05", "yyyy-MM-dd"));
    EXPECT_FALSE(JsonMapper::parseDate("2017-03-05 extra", "yyyy-MM-dd"));
    EXPECT_FALSE(JsonMapper::parseDate("", "yyyy-MM-dd"));
}

TEST_F(JsonMapperTest, OutOfRangeDatesAndDigitRunsAreClampedNotUndefined) {
    // Beyond some 30 million years a date is written as that limit; NaN as 1970.
    const std::string limit = JsonMapper::formatDate(Date(1e15), "yyyy-MM-dd");
    // 1e15 seconds is about 31.7 million years, already past the limit, so far larger values must
    // give the same text.
    EXPECT_EQ(JsonMapper::formatDate(Date(1e300), "yyyy-MM-dd"), limit);
    EXPECT_EQ(JsonMapper::formatDate(Date(-1e300), "yyyy-MM-dd"), JsonMapper::formatDate(Date(-1e15), "yyyy-MM-dd"));
    EXPECT_EQ(JsonMapper::formatDate(Date(std::nan("")), "yyyy-MM-dd HH:mm:ss.SSS"), "1970-01-01 08:00:00.000");
    // A server's date number of 1e300 reaches the record's formatting hook.
    auto e = JsonMapper::fromJson<Entry>(Json{{"when", 1e300}});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->whenDay, limit);
    EXPECT_EQ(JsonMapper::toJson(*e)["when"], JsonMapper::formatDate(Date(1e15), "yyyy-MM-dd HH:mm:ss"));

    // Fraction digits beyond what an int holds are read, not overflowed.
    EXPECT_EQ(JsonMapper::parseDate("2017-03-05 08:30:00.2500000000000", "yyyy-MM-dd HH:mm:ss.SSSSSSSSSSSSS"),
              Date(1488673800.25));
}

}  // namespace
