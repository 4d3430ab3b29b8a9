// Card records and the bundled catalogue.
#include <gtest/gtest.h>

#include <fstream>

#include "app/cards/ZRCard.h"
#include "app/Records/ZRCardCalorie.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Services/ZRReadWritePlistData.h"
#include "app/cards/ZRScreenCard.h"
#include "phone/store/JsonMapper.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

// Checks the rules held by the card records themselves: verdicts on targets, kinds of card by id,
// name searches, derived dates and distances, and the keys used to read from and write to the
// server. Most tests build a record in memory and ask it directly. The catalogue and icon list
// tests go through the shared services instead, so they depend on the data shipped in the bundle.
class RecordsTest : public CardTest {};

// A target of 0 or below is unset and gives neither direction. Otherwise a start at or above the
// target means losing, and a start below it means gaining. Losing from 72 to 65 is reached at 64
// but not at 66, and a current weight of 0 does not count as reached. Gaining from 50 to 55 is
// reached at 56. Equal start and target, 60 and 60, is treated as losing, so 60.1 misses it.
TEST_F(RecordsTest, WeightTargetVerdicts) {
    struct Case {
        double init, target, current;
        bool reached, unset, losing, gaining;
    } cases[] = {{72, 0, 60, false, true, false, false},  {72, 65, 64, true, false, true, false},
                 {72, 65, 66, false, false, true, false}, {72, 65, 0, false, false, true, false},
                 {50, 55, 56, true, false, false, true},  {50, 55, 54, false, false, false, true},
                 {60, 60, 60, true, false, true, false},  {60, 60, 60.1, false, false, true, false},
                 {60, -1, 60, false, true, false, false}};
    for (const auto& c : cases) {
        ZRWeightResult w;
        w.initValue = c.init;
        w.targetValue = c.target;
        w.currentValue = c.current;
        SCOPED_TRACE(::testing::Message() << c.init << " " << c.target << " " << c.current);
        EXPECT_EQ(w.isGetTarget(), c.reached);
        EXPECT_EQ(w.unsetTarget(), c.unset);
        EXPECT_EQ(w.isLostWeight(), c.losing);
        EXPECT_EQ(w.isAddWeight(), c.gaining);
    }
    // The end date is kept with the record, empty.
    auto w = std::make_shared<ZRWeightResult>();
    w->resultId = "w1";
    ZRDataService::sharedService().addObject(w);
    // The empty date must come back from the store still empty, not as some default day.
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRWeightResult>("w1")->endDate);
}

TEST_F(RecordsTest, CardKindsTargetsCaloriesAndExactNames) {
    struct Kind {
        const char* id;
        bool normal, custom;
    } kinds[] = {{"0", true, false},  {"100", true, false},  {"9999", true, false}, {"10000", false, true},
                 {"1", false, false}, {"2", false, false},   {"50", false, false},  {"abc", true, false}};
    // Custom ids begin at 10000, so 9999 is the last ordinary one in the table. The ids 1, 2 and
    // 50 belong to neither kind, so one test is not the opposite of the other. An id that is not a
    // number, such as abc, is taken as ordinary.
    for (const auto& k : kinds) {
        ZRCalendarCard card;
        card.cardId = k.id;
        EXPECT_EQ(card.isNormalCard(), k.normal) << k.id;
        EXPECT_EQ(card.isCustomCard(), k.custom) << k.id;
    }

    ZRCalendarCard entry;
    entry.type = 1;
    EXPECT_TRUE(entry.isTargetComplete()) << "no target asks for nothing";
    entry.target = std::make_shared<ZRCardTarget>();
    entry.target->numberOfWeekDays = 3;
    // Two punches of the three asked for leave the target open, and the third closes it: reaching
    // the number is enough.
    entry.punchTimeCurrentWeek = 2;
    EXPECT_FALSE(entry.isTargetComplete());
    entry.punchTimeCurrentWeek = 3;
    EXPECT_TRUE(entry.isTargetComplete());

    // The column types may differ from the field types: the number 101 becomes the string id and
    // the string 40 becomes a number. A row that is not an object gives null.
    auto row = ZRCardCalorie::fromRow({{"card_id", 101}, {"calorie_value", "40"}});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cardId, "101");
    EXPECT_EQ(row->calorieValue, 40);
    EXPECT_EQ(row->unitValue, 0) << "a missing column leaves 0";
    EXPECT_FALSE(ZRCardCalorie::fromRow(phone::Json::array()));

    auto named = [](const std::string& name) {
        auto c = std::make_shared<ZRCalendarCard>();
        c->name = name;
        return c;
    };
    // The middle name contains the searched one but is longer, so the exact search must leave it
    // out. Both equal names are returned, in their order in the input.
    std::vector<std::shared_ptr<ZRCalendarCard>> cards = {named("跑步"), named("跑步机"), named("跑步")};
    auto exact = ZRScreenCard::preciseScreenCard(cards, "跑步");
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[0], cards[0]);
    EXPECT_EQ(exact[1], cards[2]);
    auto custom = std::make_shared<ZRCustomCard>();
    custom->name = "跑步";
    // Calendar cards and custom cards can be searched in one list. The custom card comes first in
    // the result because it stands before the matching calendar card in the input, not because of
    // its kind.
    std::vector<std::shared_ptr<phone::Object>> mixed = {cards[1], custom, cards[0]};
    EXPECT_EQ(ZRScreenCard::preciseScreenCard(mixed, "跑步"), (std::vector<std::shared_ptr<phone::Object>>{custom, cards[0]}));
    EXPECT_TRUE(ZRScreenCard::preciseScreenCard(mixed, "Run").empty());
    // Contains: any part of the name, case counting; an empty text finds nothing.
    EXPECT_EQ(ZRScreenCard::screenCard(cards, "步机"), (std::vector<std::shared_ptr<ZRCalendarCard>>{cards[1]}));
    EXPECT_EQ(ZRScreenCard::screenCard(cards, "跑步"), cards);
    EXPECT_EQ(ZRScreenCard::screenCard(mixed, "步"), mixed);
    EXPECT_TRUE(ZRScreenCard::screenCard(cards, "").empty());
    // Only the capitalised name matches Run; the lower-case run is passed over.
    std::vector<std::shared_ptr<ZRCalendarCard>> latin = {named("Morning Run"), named("run")};
    EXPECT_EQ(ZRScreenCard::screenCard(latin, "Run"), (std::vector<std::shared_ptr<ZRCalendarCard>>{latin[0]}));
}

TEST_F(RecordsTest, DerivedFieldsOfDatesAndDistance) {
    ZRCardTargetRecord mark;
    // A fraction of a second is rounded up: 0.25 past the start is stored as 1 whole second past
    // it. Rounding to the nearest would give 0. The day string is set in the same call.
    mark.setDate(phone::Date(kStart + 0.25));
    EXPECT_EQ(mark.timeIntervalSince1970, kStart + 1);
    EXPECT_EQ(mark.dayString, "2017-06-15");

    ZRWalkResult walk;
    walk.currentValue = 1000;
    // Until a distance is set it is worked out from the steps at 0.5 each, so 1000 steps give 500.
    // A distance that has been set takes the place of this estimate, as the 640 shows.
    EXPECT_DOUBLE_EQ(walk.distance(), 500);
    walk.setDistance(640);
    EXPECT_DOUBLE_EQ(walk.distance(), 640);
    walk.targetValue = 1000;
    // Steps equal to the target, 1000 of 1000, already complete it.
    EXPECT_TRUE(walk.complete());

    ZRCardTarget target;
    target.cardId = "100";
    target.numberOfWeekDays = 3;
    // The plan id is sent only when the target has one. A new target must leave the key out
    // altogether, not send it empty.
    EXPECT_FALSE(target.uploadParams()->contains("plan_id"));
    target.targetId = "p1";
    EXPECT_EQ((*target.uploadParams())["plan_id"], "p1");
}

TEST_F(RecordsTest, CatalogueLookupsAndCustomIds) {
    auto& cards = ZRCardService::sharedService();
    auto walk = cards.getWalkCard();
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->isWalkCard());
    EXPECT_EQ(walk->name, "计步");
    EXPECT_EQ(walk->date, today());
    EXPECT_FALSE(walk->resultId.empty());
    // Each call hands out a card with a fresh result id. Two walking cards fetched one after the
    // other must not share an id, or their results would fall on the same stored record.
    EXPECT_NE(cards.getWalkCard()->resultId, walk->resultId);
    EXPECT_EQ(cards.getWeightCard()->unit, "kg");
    // An id outside the catalogue, one that is not a number and one holding quotes and spaces are
    // all just ids that match nothing.
    EXPECT_FALSE(cards.getCardWithId("9999"));
    EXPECT_FALSE(cards.getCardWithId("abc"));
    EXPECT_FALSE(cards.getCardWithId("1' OR '1'='1"));
    EXPECT_EQ(cards.staticCards().size(), 27u);  // the ordinary cards; the custom template is not one
    struct Id {
        const char* id;
        bool custom;
    } ids[] = {{"9999", false}, {"10000", true}, {"abc", false}, {"50", false}};
    for (const auto& i : ids) EXPECT_EQ(ZRCalendarCard::isCustomCardId(i.id), i.custom) << i.id;
}

// The state compares calendar days, not moments. On 15 June both the first and the last second of
// the day are today, whatever the hour of the test's clock. The evening of the 14th is past,
// though it is only an hour before midnight.
TEST_F(RecordsTest, ToDoStatesAndUploadData) {
    struct Case {
        const char* when;
        int64_t state;
    } cases[] = {{"2017-06-15 00:00:00", ZRCardSchedule::kToday},
                 {"2017-06-15 23:59:59", ZRCardSchedule::kToday},
                 {"2017-06-16 08:00:00", ZRCardSchedule::kFuture},
                 {"2017-06-14 23:00:00", ZRCardSchedule::kPast}};
    for (const auto& c : cases) {
        ZRCardSchedule todo;
        todo.setDate(*ZRDateHelper::sharedHelper().dateWithString(c.when));
        EXPECT_EQ(todo.cardScheduleStates(), c.state) << c.when;
    }

    // The names differ between the two directions: the server's id goes back as upcoming_id, and
    // upcoming_date goes back as u_time. The day string is filled in from the date while reading.
    auto todo = ZRCardSchedule::fromServerJson(
        {{"id", "77"}, {"card_id", "104"}, {"info", "早起"}, {"upcoming_date", "2017-06-16 07:30:00"}});
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo->dayString, "2017-06-16");
    auto p = *todo->uploadParams();
    EXPECT_EQ(p, (phone::Json{{"card_id", "104"}, {"info", "早起"}, {"u_time", "2017-06-16 07:30:00"}, {"upcoming_id", "77"}}));
    // Without an id the to-do is new to the server, so the key is left out of the upload.
    todo->scheduleId.clear();
    EXPECT_FALSE(todo->uploadParams()->contains("upcoming_id"));
}

TEST_F(RecordsTest, ServerKeysOfTheCardRecords) {
    // Both keys are given with different values to show that the name is read from card_name and
    // that a plain name key does not overwrite it.
    auto custom = phone::JsonMapper::fromJson<ZRCustomCard>({{"card_name", "读书"}, {"name", "别的"}, {"unit", "页"}});
    EXPECT_EQ(custom->name, "读书");
    EXPECT_EQ(custom->unit, "页");
    // A fraction of 0.4 also goes up to the next whole second, the same rule as for the target
    // marks.
    custom->setDate(phone::Date(kStart + 0.4));
    EXPECT_EQ(custom->timeIntervalSince1970, kStart + 1);

    // The numeric card id is turned into a string, and sort fills the order field. The id 10000
    // makes the card custom, and changing it to 9999 takes that away, so the kind follows the id
    // at the time of asking.
    auto common = phone::JsonMapper::fromJson<ZRCommonCard>(
        {{"card_id", 10000}, {"card_name", "读书"}, {"card_unit", "页"}, {"card_desc", "d"}, {"card_icon", "i"}, {"card_style", 3}, {"sort", 4}});
    EXPECT_EQ(common->cardId, "10000");
    EXPECT_EQ(common->order, 4);
    EXPECT_EQ(common->style, 3);
    EXPECT_TRUE(common->isCustomCard());
    common->cardId = "9999";
    EXPECT_FALSE(common->isCustomCard());

    auto description = phone::JsonMapper::fromJson<ZRCard>(
        {{"card_id", "100"}, {"title", "健身"}, {"description", "健身打卡"}, {"target_value", 30}, {"detail_icon", "d"}});
    EXPECT_EQ(description->title, "健身");
    EXPECT_EQ(description->descriptionText, "健身打卡");
    EXPECT_EQ(description->targetValue, 30);
    EXPECT_EQ(description->detailIcon, "d");

    // A plan read from the server goes back up under the upload keys.
    auto target = phone::JsonMapper::fromJson<ZRCardTarget>(
        {{"id", "p3"}, {"card_id", "100"}, {"plan_value", 4}, {"is_clock", 0}, {"clock_time", "21:00"}, {"weeks", "1,3,5"}});
    // Nearly every key changes on the way back: plan_value becomes weekCardNum, is_clock becomes
    // isClock and weeks becomes weekes, spelled just so. Only card_id keeps its name. The whole
    // object is compared, so an extra key fails the test too.
    EXPECT_EQ(*target->uploadParams(), (phone::Json{{"card_id", "100"}, {"weekCardNum", 4}, {"isClock", 0},
                                                    {"clockTime", "21:00"}, {"weekes", "1,3,5"}, {"plan_id", "p3"}}));
}

TEST_F(RecordsTest, TheIconListIsReadAnewAtEachCall) {
    auto& plist = ZRReadWritePlistData::sharedPlistData();
    // The shipped list is read first, while the bundle roots still point at the real resources.
    // They are replaced further down.
    auto shipped = plist.readCustomCardPlist();
    ASSERT_TRUE(shipped);
    ASSERT_GE(shipped->size(), 1u);
    EXPECT_EQ(plist.customCardIconAtIndex(0), "custom_card_01");

    std::string folder = root + "/bundle";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before the next read.
    auto write = [&](const std::string& items) {
        std::ofstream(folder + "/customCard.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>" << items << "</array>\n</plist>\n";
    };
    phone::AppFolders::setBundleRoots({folder});
    write("<string>a</string><string>b</string>");
    EXPECT_EQ(plist.customCardIconAtIndex(1), "b");
    // The same index gives c after the rewrite, where a list kept in memory would still give b.
    write("<string>a</string><string>c</string>");
    EXPECT_EQ(plist.customCardIconAtIndex(1), "c");
    // With two items, index 2 is one past the end. That index and a negative one both give an
    // empty result.
    EXPECT_FALSE(plist.customCardIconAtIndex(2));
    EXPECT_FALSE(plist.customCardIconAtIndex(-1));
    // With the file gone the whole list is empty, and the earlier contents are not handed out
    // again.
    std::filesystem::remove(folder + "/customCard.plist");
    EXPECT_FALSE(plist.readCustomCardPlist());
}

}  // namespace
