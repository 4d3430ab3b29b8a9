// Weekly targets and to-dos against the API double: the day's entries, the week's count, and
// what a check-in or a deletion does to them.
#include <gtest/gtest.h>

#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRCustomCard.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/cards/CardFixture.h"
#include "tests/support/StoreRefusal.h"

using namespace zestrel::testing;

namespace {

// Runs the card service against the server double and the local store. The helpers that send a
// change run the loop until the reply is in, so a test can read the store on its next line. markAt
// writes to the store directly and sends nothing, which is how a test sets up a past the service
// did not make itself.
class TargetTest : public CardTest {
protected:
    ZRCardService& cards() { return ZRCardService::sharedService(); }

    // Returns the very object handed to the service, which has its targetId by then. A failure
    // also sets done, so that it is reported at once and not as a wait that ran out. The final
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    std::shared_ptr<ZRCardTarget> addTarget(const std::string& cardId, int64_t days) {
        auto target = std::make_shared<ZRCardTarget>();
        target->cardId = cardId;
        target->numberOfWeekDays = days;
        target->clockTime = "21:00";
        target->weekDays = "1,3,5";
        target->setDate(phone::Date::now());
        bool done = false;
        cards().addCardTarget(target, [&] { done = true; }, [&](const phone::Error& e) {
            ADD_FAILURE() << e.description();
            done = true;
        });
        EXPECT_TRUE(settle(done));
        return target;
    }

    // Today's entries of the card, by type.
    size_t entries(const std::string& cardId, int64_t type) {
        // Type 0 is a check-in, 1 a target's entry and 2 a to-do's. The match on today's date
        // leaves out entries of other days, so a test that looks for leftovers must query without
        // it.
        return store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == %@ AND date == %@", cardId, type, today()).count();
    }

    // Returns once the server's id is on the card, so the reply has been handled and not merely
    // the request sent. A failed ASSERT here leaves only this helper; the calling test goes on.
    void punch(const std::string& cardId) {
        auto card = punchable(cardId, 30);
        cards().addCalendarCard(card, normalParams(cardId, 30));
        ASSERT_TRUE(waitFor([&] { return !card->serverResultId.empty(); }));
    }

    // A stored check-in record of the card at a local time.
    void markAt(const std::string& cardId, const std::string& local) {
        auto mark = std::make_shared<ZRCardTargetRecord>();
        mark->cardId = cardId;
        // No target in these tests has this id. The week's count still finds the record, because
        // it goes by card and time.
        mark->targetId = "p";
        // The parsed date is dereferenced unchecked, so the string must have the form the helper
        // reads, such as "2017-06-15 12:30:00".
        mark->setDate(*ZRDateHelper::sharedHelper().dateWithString(local));
        ZRDataService::sharedService().addObject(mark);
    }

    // Works as addTarget does. Afterwards the object carries scheduleId, the server's id, and
    // resultId, which is the key of the stored to-do and also of its calendar entry.
    std::shared_ptr<ZRCardSchedule> addToDo(const std::string& cardId, phone::Date when, const std::string& info) {
        auto todo = std::make_shared<ZRCardSchedule>();
        todo->cardId = cardId;
        todo->info = info;
        todo->setDate(when);
        bool done = false;
        cards().addCardSchedule(todo, [&] { done = true; }, [&](const phone::Error& e) {
            ADD_FAILURE() << e.description();
            done = true;
        });
        EXPECT_TRUE(settle(done));
        return todo;
    }
};

// Both ends of the range count: a mark at Monday 00:00:00 is in, one a second earlier is out, and
// a mark at the current second is in while the next second is out.
TEST_F(TargetTest, TheWeekRunsFromMondayMidnightToNow) {
    // 2017-06-12 is a Monday.
    struct Case {
        const char* now;
        const char* mark;
        int64_t counted;
    } cases[] = {
        {"2017-06-12 00:00:00", "2017-06-11 23:59:59", 0},  // Sunday belongs to the week before
        {"2017-06-12 00:00:00", "2017-06-12 00:00:00", 1},  // the first second of the week
        {"2017-06-18 20:00:00", "2017-06-12 00:00:00", 1},  // a Sunday reaches back six days
        {"2017-06-18 20:00:00", "2017-06-11 12:00:00", 0},
        {"2017-06-15 12:00:00", "2017-06-15 12:00:01", 0},  // later than now
        {"2017-06-15 12:00:00", "2017-06-15 12:00:00", 1},  // now itself
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " / " + c.mark);
        // A card of its own for each case, 100 to 105, because the marks stay in the store through
        // the loop. On a shared card the fourth case would find the marks of Monday midnight left
        // by the second and third, and count 2 where it expects 0.
        std::string cardId = std::to_string(100 + n++);
        setNow(c.now);
        markAt(cardId, c.mark);
        // This target is never stored: the count and the completion check need only its cardId and
        // numberOfWeekDays.
        auto target = std::make_shared<ZRCardTarget>();
        target->cardId = cardId;
        // With a goal of one day, the target is complete exactly when the count is at least 1, so
        // one column of the table serves both checks.
        target->numberOfWeekDays = 1;
        EXPECT_EQ(cards().currentWeekPunchCardCountWithTarget(target), c.counted);
        EXPECT_EQ(cards().currentWeekTargetComplete(target), c.counted >= 1);
    }
}

// Follows one target from Monday to Friday. An entry is due on a day without a check-in as long as
// the week's count is below the goal; the steps move the clock, the count and the goal in turn and
// look at the entry after each.
TEST_F(TargetTest, TargetEntriesFollowTheWeeksCheckIns) {
    setNow("2017-06-12 09:00:00");  // Monday
    int added = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kAddTargetNotification, [&](const phone::Notification&) { ++added; });
    auto target = addTarget("100", 3);
    // Removed before anything else happens, so the count of 1 belongs to the adding alone.
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(target->targetId.empty());
    auto sent = api.lastRequest(ApiDouble::api("setPlanCard")).params;
    EXPECT_EQ(sent["weekCardNum"], 3);
    EXPECT_EQ(sent["weekes"], "1,3,5");
    // A new target has no id to send. The update further down does send plan_id, and that is how
    // the two requests differ.
    EXPECT_FALSE(sent.contains("plan_id"));
    EXPECT_EQ(entries("100", 1), 1u);  // at once

    // Monday, Tuesday and Wednesday: an entry each morning until it is punched.
    for (const char* morning : {"2017-06-13 09:00:00", "2017-06-14 09:00:00"}) {
        punch("100");
        EXPECT_EQ(entries("100", 1), 0u);
        setNow(morning);
        cards().synchronizeTargetCard();
        EXPECT_EQ(entries("100", 1), 1u) << morning;
    }
    // Wednesday's check-in is the third, which meets the goal of 3, so Thursday's bookkeeping
    // makes no entry.
    punch("100");
    EXPECT_EQ(cards().currentWeekPunchCardCountWithTarget(target), 3);
    setNow("2017-06-15 09:00:00");
    cards().synchronizeTargetCard();
    EXPECT_EQ(entries("100", 1), 0u);  // three this week: done

    // Raised: no entry until the next bookkeeping, which makes one.
    auto raised = std::make_shared<ZRCardTarget>(*store()->objectForPrimaryKey<ZRCardTarget>(target->targetId));
    raised->numberOfWeekDays = 5;
    bool done = false;
    // No failure block is given: a refusal would leave done false and fail the ASSERT that
    // follows.
    cards().updateCardTarget(raised, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("updPlanCard")).params["plan_id"], target->targetId);
    // The week holds 3 of 5 now, so an entry is due, but the update alone does not make it.
    // Lowering the goal works differently: it removes an entry without waiting for bookkeeping.
    EXPECT_EQ(entries("100", 1), 0u);
    cards().synchronizeTargetCard();
    EXPECT_EQ(entries("100", 1), 1u);

    // Yesterday's entry goes the next day, and today gets its own.
    setNow("2017-06-16 09:00:00");
    cards().synchronizeTargetCard();
    // Without a date in the query, an entry left over from Thursday would make this 2. The line
    // after it shows that the one that remains is Friday's.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == 1", "100").count(), 1u);
    EXPECT_EQ(entries("100", 1), 1u);

    // Lowered to what the week holds: today's entry goes at once.
    auto lowered = std::make_shared<ZRCardTarget>(*raised);
    // The week holds three check-ins, so a goal of 3 is met the moment it is set. No call to
    // synchronizeTargetCard stands between the update and the check.
    lowered->numberOfWeekDays = 3;
    done = false;
    cards().updateCardTarget(lowered, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(entries("100", 1), 0u);
    EXPECT_EQ(store()->objectForPrimaryKey<ZRCardTarget>(target->targetId)->numberOfWeekDays, 3);
}

TEST_F(TargetTest, BookkeepingRebuildsTheWeeksRecordsFromCheckIns) {
    setNow("2017-06-14 09:00:00");  // Wednesday
    auto& ds = ZRDataService::sharedService();
    // Check-ins on Monday (twice) and on Sunday before, and one punched today.
    for (const char* day : {"2017-06-12", "2017-06-12", "2017-06-11", "2017-06-14"}) {
        auto c = std::make_shared<ZRCalendarCard>();
        c->cardId = "101";
        c->setDate(day);
        c->timeIntervalSince1970 += 8 * 3600;
        ds.addObject(c);
    }
    auto target = addTarget("101", 4);
    // Punched today: no entry, however open the week is.
    EXPECT_EQ(entries("101", 1), 0u);
    // One record per punched day of this week.
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().where("cardId == %@", "101").count(), 2u);
    // Two of four leaves the target open, so it is today's check-in, and not a met goal, that
    // keeps the entry away.
    EXPECT_EQ(cards().currentWeekPunchCardCountWithTarget(target), 2);

    // Deleting the target takes its records of every week with it; a new target starts from the
    // punched records again.
    markAt("101", "2017-05-01 10:00:00");
    bool done = false;
    int deleted = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kTargetDeleteNotification, [&](const phone::Notification&) { ++deleted; });
    // Three records stand before this call, two of this week and the one from May; none is left
    // after it.
    cards().deleteCardTarget(store()->objectForPrimaryKey<ZRCardTarget>(target->targetId), [&] { done = true; });
    ASSERT_TRUE(settle(done));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(api.lastRequest(ApiDouble::api("delPlanCard")).params["plan_id"], target->targetId);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().where("cardId == %@", "101").count(), 0u);
    EXPECT_EQ(store()->objects<ZRCardTarget>().count(), 0u);
    EXPECT_TRUE(cards().targetCards().empty());
    auto again = addTarget("101", 4);
    // The check-ins themselves outlive the target, so adding another one builds the same two
    // records from them again.
    EXPECT_EQ(cards().currentWeekPunchCardCountWithTarget(again), 2);
}

TEST_F(TargetTest, TargetCardsListNewestFirstWithCustomCardsDressed) {
    // The custom card must be in the store by the time of the listing, since the name and icon
    // expected below come from it and not from the target.
    auto custom = std::make_shared<ZRCustomCard>();
    custom->cardId = "10005";
    custom->name = "读书";
    custom->unit = "页";
    custom->icon = "custom_card_03";
    custom->enable = true;
    ZRDataService::sharedService().addObject(custom);
    addTarget("10005", 2);
    // Time passes between the two targets, so that newest-first has a difference to go by.
    phone::RunLoop::main().advance(5);
    addTarget("102", 2);
    auto& ds = ZRDataService::sharedService();
    // Written to the store directly, as a target whose card cannot be found. Three targets are
    // stored and two are listed: the service leaves this one out of the list instead of returning
    // a card without content.
    auto orphan = std::make_shared<ZRCardTarget>();
    orphan->targetId = "p-unknown";
    orphan->cardId = "8888";  // no such card
    ds.addObject(orphan);

    auto list = cards().targetCards();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->cardId, "102");
    EXPECT_EQ(list[1]->cardId, "10005");
    EXPECT_EQ(list[1]->name, "读书");
    EXPECT_EQ(list[1]->icon, "custom_card_03");
    // The listed card has its target attached, so a caller reads the goal from the card without a
    // second lookup.
    ASSERT_TRUE(list[1]->target);
    EXPECT_EQ(list[1]->target->numberOfWeekDays, 2);
}

// A reply that reports success is still a failure when it does not carry the id, since without it
// the record could later be neither changed nor deleted on the server.
TEST_F(TargetTest, RepliesWithoutTheirIdAreFailures) {
    struct Case {
        const char* path;
        std::function<void(ZRCardService::SuccessBlock, ZRCardService::FailureBlock)> call;
    } cases[] = {
        {"setPlanCard",
         [&](auto s, auto f) {
             auto t = std::make_shared<ZRCardTarget>();
             t->cardId = "103";
             t->numberOfWeekDays = 2;
             cards().addCardTarget(t, s, f);
         }},
        {"setUpcomingCard",
         [&](auto s, auto f) {
             auto todo = std::make_shared<ZRCardSchedule>();
             todo->cardId = "103";
             todo->setDate(phone::Date::now());
             cards().addCardSchedule(todo, s, f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // One reply serves both cases. For the target it holds an id that is empty; for the to-do,
        // whose id comes as upcoming_id, the key is absent altogether. Both must end in the same
        // error.
        api.on(ApiDouble::api(c.path), [](const ApiRequest&) { return ApiReply::ok({{"plan_id", ""}}); });
        bool succeeded = false, failed = false;
        phone::Error error;
        c.call([&] { succeeded = true; }, [&](const phone::Error& e) {
            error = e;
            failed = true;
        });
        // Waits for either block, so that a wrong success fails at the next line and does not run
        // into the time limit.
        ASSERT_TRUE(waitFor([&] { return succeeded || failed; }));
        EXPECT_TRUE(failed);
        EXPECT_EQ(error.domain, ZRHTTPManager::kAPIErrorDomain);
        EXPECT_EQ(error.code, -1);
    }
    EXPECT_EQ(store()->objects<ZRCardTarget>().count(), 0u);
    EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 0u);
    // The calendar entries are checked too: neither an entry nor its record may be made before the
    // server's id is known.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);

    // A refused request reaches the failure block with the server's status.
    bool failed = false;
    auto t = std::make_shared<ZRCardTarget>();
    // The server double knows no plan with this id and refuses the update. The last check sees to
    // it that the refused change is not stored as a new target.
    t->targetId = "plan-none";
    t->cardId = "103";
    cards().updateCardTarget(t, nullptr, [&](const phone::Error& e) {
        EXPECT_EQ(e.domain, ZRHTTPManager::kAPIErrorDomain);
        failed = true;
    });
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(store()->objects<ZRCardTarget>().count(), 0u);
}

// The to-do lives in two places, its own record and a calendar entry of type 2. A check-in of the
// same card on that day removes the entry and leaves the record.
TEST_F(TargetTest, AToDoIsReplacedByTheDaysCheckIn) {
    int added = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kAddScheduleNotification, [&](const phone::Notification&) { ++added; });
    auto todo = addToDo("104", phone::Date::now().addingTimeInterval(3600), "晚饭后散步");
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(todo->scheduleId.empty());
    auto sent = api.lastRequest(ApiDouble::api("setUpcomingCard")).params;
    // The fixture's clock stands at 2017-06-15 12:00:00, and the to-do was set 3600 seconds later.
    EXPECT_EQ(sent["u_time"], "2017-06-15 13:00:00");
    EXPECT_EQ(sent["info"], "晚饭后散步");
    EXPECT_FALSE(sent.contains("upcoming_id"));
    auto shown = cards().scheduleCardsWithDate(phone::Date::now());
    ASSERT_EQ(shown.size(), 1u);
    // The entry is found under the to-do's own resultId, which is what lets an entry lead back to
    // its record.
    EXPECT_EQ(shown[0]->resultId, todo->resultId);
    EXPECT_EQ(shown[0]->timeIntervalSince1970, todo->date.timeIntervalSince1970());
    // Without a day the answer is an empty list, not the entries of every day.
    EXPECT_TRUE(cards().scheduleCardsWithDate(std::nullopt).empty());
    auto& helper = ZRDateHelper::sharedHelper();
    // The query over a span of time, here the whole of today, attaches the to-do record to its
    // entry, so the note can be read from there.
    auto day = cards().queryCarsRecordsFromStartDate(helper.beginTimeCurrentDate(phone::Date::now()),
                                                     helper.endTimeCurrentDate(phone::Date::now()));
    ASSERT_EQ(day.size(), 1u);
    ASSERT_TRUE(day[0]->schedule);
    EXPECT_EQ(day[0]->schedule->info, "晚饭后散步");

    punch("104");
    EXPECT_EQ(entries("104", 2), 0u);
    EXPECT_EQ(entries("104", 0), 1u);
    // The change is announced even though the card has no target and no record was written.
    EXPECT_EQ(targetRecordChanged, 1);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().count(), 0u);  // no target
    EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 1u);      // the to-do record stays
}

TEST_F(TargetTest, AToDoChangesAndIsWithdrawnWithItsEntry) {
    // Set for the next day, so that changing and withdrawing are tried on an entry outside today.
    auto tomorrow = phone::Date::now().addingTimeInterval(86400);
    auto todo = addToDo("105", tomorrow, "游泳");
    // The copy keeps resultId and scheduleId. The first makes the store replace the record and not
    // add another, the second tells the server which to-do is meant.
    auto changed = std::make_shared<ZRCardSchedule>(*todo);
    changed->info = "游泳 1000 米";
    bool done = false;
    cards().updateCardSchedule(changed, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("updUpcomingCard")).params["upcoming_id"], todo->scheduleId);
    EXPECT_EQ(store()->objectForPrimaryKey<ZRCardSchedule>(todo->resultId)->info, "游泳 1000 米");

    // Deleting the calendar entry withdraws the to-do and sends nothing else.
    api.clearRequests();
    int deleted = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kScheduleDeleteNotification, [&](const phone::Notification&) { ++deleted; });
    // The entry is gone as soon as the call returns, while the notification is waited for. A test
    // must therefore not take the missing entry as a sign that the withdrawal is finished.
    cards().deleteCalendarCardWithResultId(todo->resultId);
    EXPECT_FALSE(cards().getCardWithResultId(todo->resultId));
    ASSERT_TRUE(waitFor([&] { return deleted == 1; }));
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(store()->objects<ZRCardSchedule>().count(), 0u);
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(api.requests()[0].path, ApiDouble::api("delUpcomingCard"));
    EXPECT_EQ(api.requests()[0].params["upcoming_id"], todo->scheduleId);
}

// A card has one open entry a day. When the target's entry is made, the to-do's goes, but the
// to-do record stays under its resultId.
TEST_F(TargetTest, ATargetEntryTakesTheDaysToDoPlace) {
    auto todo = addToDo("106", phone::Date::now(), "");
    EXPECT_EQ(entries("106", 2), 1u);
    addTarget("106", 2);
    EXPECT_EQ(entries("106", 1), 1u);
    EXPECT_EQ(entries("106", 2), 0u);
    EXPECT_TRUE(store()->objectForPrimaryKey<ZRCardSchedule>(todo->resultId));
}

TEST_F(TargetTest, DeletingTheDaysCheckInReopensTheTargetEntry) {
    addTarget("107", 3);
    punch("107");
    // A second record of the day, as an earlier version could leave it.
    markAt("107", "2017-06-15 12:30:00");
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().where("cardId == %@", "107").count(), 2u);
    EXPECT_EQ(entries("107", 1), 0u);

    // Type 0 picks the check-in.
    auto punched = store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", "107").first();
    cards().deleteCalendarCard(punched);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().where("cardId == %@", "107").count(), 0u);
    // The entry is back without waiting for the server, and only the result on the server needs
    // the wait that follows.
    EXPECT_EQ(entries("107", 1), 1u);
    ASSERT_TRUE(waitFor([&] { return liveCardResultCount(api, "u1001") == 0; }));
}

// The server took the change, then the disk refused it: the change was lost on the phone while
// the caller heard of success (a target or to-do the server has and the phone never shows, or
// one deleted there that stays here). It is held, the caller told it is not saved, the user told
// on the toast, no other change goes out while it waits, and the next save point stores it.
TEST_F(TargetTest, AChangeTheServerTookButTheDiskRefusedIsHeldAndStoredAtTheNextChance) {
    // Reads the store anew on each call and gives null when the card has no target, which the
    // deletion case relies on.
    auto storedTarget = [&](const std::string& cardId) {
        return store()->objects<ZRCardTarget>().where("cardId == %@", cardId).first();
    };
    auto storedToDo = [&](const std::string& cardId) {
        return store()->objects<ZRCardSchedule>().where("cardId == %@", cardId).first();
    };
    using Blocks = std::pair<ZRCardService::SuccessBlock, ZRCardService::FailureBlock>;
    // The table and the kind of change name the one statement the store refuses; the path and the
    // notification are those of the change under test.
    struct Case {
        const char* what;
        const char* table;
        const char* change;
        const char* path;
        const char* notification;
        const char* text;
        std::function<void(const Blocks&)> call;  // what the user does, on a card of its own
        // Must be false while the change is held and true after the save point, so it looks at the
        // result of the change and, where one is due, at the calendar entry too.
        std::function<bool()> stored;
    };
    std::shared_ptr<ZRCardSchedule> todo;
    Case cases[] = {
        {"a new target", "ZRCardTarget", "INSERT", "setPlanCard", ZRCardService::kAddTargetNotification,
         ZRCardService::kTargetNotSavedText,
         [&](const Blocks& b) {
             auto t = std::make_shared<ZRCardTarget>();
             t->cardId = "110";
             t->numberOfWeekDays = 3;
             cards().addCardTarget(t, b.first, b.second);
         },
         [&] { return storedTarget("110") && entries("110", 1) == 1; }},
        {"a changed target", "ZRCardTarget", "UPDATE", "updPlanCard",
         ZRCardService::kTargetDidChangeNotification.name(), ZRCardService::kTargetNotSavedText,
         [&](const Blocks& b) {
             // The target is added while the refusal is already in force. That works because only
             // UPDATE on this table is refused, and adding inserts; the deletion and to-do cases
             // prepare their records in the same way.
             addTarget("111", 3);
             auto raised = std::make_shared<ZRCardTarget>(*storedTarget("111"));
             raised->numberOfWeekDays = 5;
             cards().updateCardTarget(raised, b.first, b.second);
         },
         [&] { return storedTarget("111")->numberOfWeekDays == 5; }},
        {"a deleted target", "ZRCardTarget", "DELETE", "delPlanCard", ZRCardService::kTargetDeleteNotification,
         ZRCardService::kTargetNotSavedText,
         [&](const Blocks& b) {
             addTarget("112", 3);
             cards().deleteCardTarget(storedTarget("112"), b.first, b.second);
         },
         [&] { return !storedTarget("112") && entries("112", 1) == 0; }},
        {"a new to-do", "ZRCardSchedule", "INSERT", "setUpcomingCard", ZRCardService::kAddScheduleNotification,
         ZRCardService::kScheduleNotSavedText,
         [&](const Blocks& b) {
             auto t = std::make_shared<ZRCardSchedule>();
             t->cardId = "113";
             t->info = "跳绳";
             t->setDate(phone::Date::now().addingTimeInterval(3600));
             cards().addCardSchedule(t, b.first, b.second);
         },
         // The entry goes with its to-do, never alone.
         [&] { return storedToDo("113") && entries("113", 2) == 1; }},
        {"a changed to-do", "ZRCardSchedule", "UPDATE", "updUpcomingCard",
         ZRCardService::kScheduleDidChangeNotification, ZRCardService::kScheduleNotSavedText,
         [&](const Blocks& b) {
             todo = addToDo("114", phone::Date::now().addingTimeInterval(3600), "跳绳");
             auto changed = std::make_shared<ZRCardSchedule>(*todo);
             changed->info = "跳绳 500 下";
             cards().updateCardSchedule(changed, b.first, b.second);
         },
         [&] { return storedToDo("114")->info == "跳绳 500 下"; }},
        {"a deleted to-do", "ZRCardSchedule", "DELETE", "delUpcomingCard", ZRCardService::kScheduleDeleteNotification,
         ZRCardService::kScheduleNotSavedText,
         [&](const Blocks& b) {
             addToDo("115", phone::Date::now().addingTimeInterval(3600), "跳绳");
             cards().deleteCardSchedule(storedToDo("115"), b.first, b.second);
         },
         [&] { return !storedToDo("115") && entries("115", 2) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int posted = 0;
        auto token = phone::NotificationCenter::defaultCenter().addObserver(
            c.notification, [&](const phone::Notification&) { ++posted; });
        bool succeeded = false;
        std::optional<phone::Error> failed;
        Blocks blocks{[&] { succeeded = true; }, [&](const phone::Error& e) { failed = e; }};
        {
            // The refusal lasts as long as this inner block. The save point after it must find a
            // store that accepts writes again.
            StoreRefusal refused(store()->path(), c.table, c.change);
            // Clears the text of the case before, which may be the same and would otherwise pass
            // for this one's.
            forgetToastText();
            c.call(blocks);
            ASSERT_TRUE(waitFor([&] { return succeeded || failed; }));
            EXPECT_FALSE(succeeded);
            ASSERT_TRUE(failed);
            EXPECT_TRUE(ZRCardService::isNotSavedError(*failed));
            EXPECT_EQ(failed->message, c.text);
            EXPECT_EQ(lastToastText(), c.text);
            // Nobody hears of the change while it is only held; the notification comes when it is
            // stored, and then once.
            EXPECT_EQ(posted, 0);
            EXPECT_FALSE(c.stored());
            EXPECT_TRUE(hasError(ZRCardService::kChangeNotSavedLog));

            // While it waits, the next change is not sent: the phone would fall further behind.
            api.clearRequests();
            std::optional<phone::Error> next;
            auto another = std::make_shared<ZRCardSchedule>();
            another->cardId = "119";
            another->setDate(phone::Date::now());
            // Always a to-do, even where the held change is a target's: one waiting change stops
            // the others whatever their kind. It fails with the same error, before any request is
            // made.
            cards().addCardSchedule(another, [] { ADD_FAILURE() << "stored on a disk that refuses"; },
                                    [&](const phone::Error& e) { next = e; });
            ASSERT_TRUE(waitFor([&] { return next.has_value(); }));
            EXPECT_TRUE(ZRCardService::isNotSavedError(*next));
            EXPECT_TRUE(api.requests().empty());
        }
        // The next save point (the home screen's bookkeeping) with room stores it, and says so.
        cards().synchronizeTargetCard();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(posted, 1);
        phone::NotificationCenter::defaultCenter().removeObserver(token);
        // The condition never holds, so this simply runs the loop for 0.1 seconds. A request sent
        // again by mistake gets the time to show up before the check; the log was last cleared
        // after the first one had gone out.
        phone::RunLoop::main().runUntil([] { return false; }, 0.1);
        EXPECT_TRUE(api.requestsTo(ApiDouble::api(c.path)).empty()) << "the server has it: nothing goes again";
    }
}

}  // namespace
