// The card service's lookups: the search over catalogue and custom cards, the counts and sums of
// the user's records, the run cards with their runs, and what hangs on a run when it goes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/DataCenter/ZRAPICache.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/sensors/Pedometer.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

// The helpers put records straight into the user's store through the data service, and the tests
// then read them back through the card service. Records belong together by `resultId`: a card, its
// run and each sample of that run carry the same one, so a test builds a run card by passing the
// card's `resultId` on to `storeRun`.
class LookupsTest : public CardTest {
protected:
    ZRCardService& cards() { return ZRCardService::sharedService(); }
    ZRDataService& ds() { return ZRDataService::sharedService(); }

    // The `enable` flag decides whether the search may show the card; the caller picks the id
    // because the order of the results depends on it.
    std::shared_ptr<ZRCustomCard> storeCustom(const std::string& id, const std::string& name, bool enable) {
        auto c = std::make_shared<ZRCustomCard>();
        c->cardId = id;
        c->name = name;
        c->unit = "次";
        c->enable = enable;
        c->setDate(phone::Date::now());
        ds().addObject(c);
        return c;
    }

    // Sets no `resultId` of its own; tests that hang a run or a result on the card read the id
    // from the returned object. `day` is a day string as made by `today()` or `dayAgo()`, and
    // `calories` only matters to the test of the sums.
    std::shared_ptr<ZRCalendarCard> storeCard(const std::string& cardId, int64_t type, bool punched,
                                              const std::string& day, int64_t calories = 0) {
        auto c = std::make_shared<ZRCalendarCard>();
        c->cardId = cardId;
        c->type = type;
        c->punchSucceed = punched;
        c->calories = calories;
        c->setDate(day);
        ds().addObject(c);
        return c;
    }

    // A run of `resultId` with track points at the given times (stored in that order).
    std::shared_ptr<ZRRunningResult> storeRun(const std::string& resultId, const std::vector<double>& times,
                                              int splits = 0, int indoor = 0, int64_t uploadStatus = 0) {
        // No card is made here, so a run can also be stored under an id that no card has, which
        // serves as the counterexample in the tests.
        auto run = std::make_shared<ZRRunningResult>();
        run->resultId = resultId;
        run->uploadStatus = uploadStatus;
        ds().addObject(run);
        // The points go in exactly as listed, so a caller can store them out of time order and see
        // whether the lookup sorts them.
        for (double t : times) {
            auto p = std::make_shared<ZRRunningGPSInfo>();
            p->resultId = resultId;
            p->toStartCostTime = t;
            ds().addObject(p);
        }
        for (int i = 0; i < splits; ++i) {
            auto k = std::make_shared<ZRRunningPerKMInfo>();
            k->resultId = resultId;
            // Splits are numbered in metres: two splits get 1000 and 2000.
            k->kmNumber = 1000 * (i + 1);
            ds().addObject(k);
        }
        for (int i = 0; i < indoor; ++i) {
            auto s = std::make_shared<ZRRunningInDoorInfo>();
            s->resultId = resultId;
            ds().addObject(s);
        }
        return run;
    }

    std::string dayAgo(int days) {
        // A negative count gives a later day: `dayAgo(-1)` adds 86400 seconds and so names
        // tomorrow.
        return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-days * 86400.0));
    }
};

// The ids of a search's list: calendar cards as "cal:<id>", custom cards as "custom:<id>".
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<phone::Object>>& list) {
    std::vector<std::string> ids;
    for (const auto& o : list) {
        if (auto c = std::dynamic_pointer_cast<ZRCalendarCard>(o)) ids.push_back("cal:" + c->cardId);
        else if (auto k = std::dynamic_pointer_cast<ZRCustomCard>(o)) ids.push_back("custom:" + k->cardId);
        else ids.push_back("?");
    }
    return ids;
}

// The catalogue's rows are kept between reads, but every read hands out cards of its own, and a
// catalogue file put in place of the one read is read again.
TEST_F(LookupsTest, TheCatalogueIsKeptUntilItsFileIsReplacedAndItsCardsAreTheCallersOwn) {
    namespace fs = std::filesystem;
    const std::string shipped = phone::AppFolders::pathForResource("database", "db");
    ASSERT_FALSE(shipped.empty());
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const fs::path bundle = fs::temp_directory_path() / ("zestrel-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(bundle);
    fs::create_directories(bundle);
    fs::copy_file(shipped, bundle / "database.db");
    const auto roots = phone::AppFolders::bundleRoots();
    auto withBundle = roots;
    // The copy's folder goes in front of the normal roots so that the catalogue is found there
    // first, while other resources still come from the roots behind it.
    withBundle.insert(withBundle.begin(), bundle.string());
    phone::AppFolders::setBundleRoots(withBundle);

    auto first = cards().allConfigCards();
    // At least two cards are needed, because the first one is renamed and the last one is deleted,
    // and the two must not be the same.
    ASSERT_GT(first.size(), 1u);
    const std::string dropped = first.back()->cardId;
    first.front()->name = "changed by the caller";
    auto second = cards().allConfigCards();
    ASSERT_EQ(second.size(), first.size());
    // Had the service handed out its kept objects, the caller's new name would show up here and
    // the pointers would be equal.
    EXPECT_NE(second.front()->name, "changed by the caller");
    EXPECT_NE(second.front().get(), first.front().get());

    // A new file (another inode) without one of the cards, moved over the one read.
    const fs::path next = bundle / "next.db";
    // The row is deleted in a copy under another name, and the database is closed before the
    // rename, so the catalogue's path goes from the complete old file to the complete new one in
    // one step.
    fs::copy_file(shipped, next);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(next.c_str(), &db), SQLITE_OK);
    const std::string sql = "DELETE FROM CARD WHERE card_id = '" + dropped + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    fs::rename(next, bundle / "database.db");
    auto third = cards().allConfigCards();
    EXPECT_EQ(third.size(), first.size() - 1);
    EXPECT_TRUE(std::none_of(third.begin(), third.end(), [&](const auto& c) { return c->cardId == dropped; }));

    // The roots are put back before the folder is deleted, so that no lookup is pointed at a
    // missing file. The full count afterwards shows that a change of path also leads to a new
    // read.
    phone::AppFolders::setBundleRoots(roots);
    fs::remove_all(bundle);
    EXPECT_EQ(cards().allConfigCards().size(), first.size());
}

TEST_F(LookupsTest, SearchFindsCatalogueCardsThenEnabledCustomCardsAndTakesTheTextLiterally) {
    // As text "10002" sorts above "100010": the order is by text, not by number.
    storeCustom("100010", "爬树", true);
    storeCustom("10002", "爬楼", true);
    storeCustom("10003", "爬虫", false);
    // This name holds a quote, a semicolon and both wildcards of SQL's LIKE. If the text were used
    // as a pattern, "%" and "_" would match the other names as well and not this card alone.
    storeCustom("10004", "a'b;c%_", true);

    // For "爬" the catalogue's cards come first, then the custom ones in descending text order:
    // "10002" and "100010" differ at the fifth character, and '2' is above '1'. Descending by
    // number would put 100010 first. The text with OR finds nothing because its quote is searched
    // for and does not end the string.
    struct Case {
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {"爬", {"cal:103", "cal:113", "custom:10002", "custom:100010"}},
        {"体重", {}},  // the weight card is not an ordinary card
        {"跑步", {}},  // nor the run card (style 2)
        {"%", {"custom:10004"}},
        {"_", {"custom:10004"}},
        {"'b;c", {"custom:10004"}},
        {"' OR 1=1; --", {}},
        {"爬虫", {}},  // disabled
    };
    for (const auto& c : cases) EXPECT_EQ(idsOf(cards().searchCardsWithName(c.text)), c.ids) << c.text;

    auto found = cards().searchCardsWithName("爬");
    auto first = std::dynamic_pointer_cast<ZRCalendarCard>(found[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "爬楼梯");
    EXPECT_EQ(first->date, today());  // a fresh card, ready for a check-in
    // The card is not in the database yet, so a caller can fill it in without a write transaction.
    EXPECT_FALSE(first->isManaged());

    // Logged out, the catalogue half still answers.
    ds().setUser(nullptr);
    EXPECT_EQ(idsOf(cards().searchCardsWithName("爬")), (std::vector<std::string>{"cal:103", "cal:113"}));
}

TEST_F(LookupsTest, CountsSumsAndCardsOfOneIdAreTakenFromTheUsersRecords) {
    // The five records differ in type, punch state and day, so that each figure below needs
    // another selection. Two are punched: this one and the first of card 102. Three are dated
    // today, whatever their type or punch state.
    auto a = storeCard("101", 0, true, dayAgo(2), 30);
    storeCard("101", 1, false, today());  // a target's entry of today
    auto c = storeCard("101", 0, false, today(), 12);
    storeCard("102", 0, true, today(), 5);
    storeCard("102", 2, false, dayAgo(-1), 99);  // a to-do: not a punched record
    // The result is tied to the first record by `resultId` alone, so it must turn up on that
    // record and on no other one of card 101.
    auto result = std::make_shared<ZRCardResult>();
    result->resultId = a->resultId;
    result->value = 20;
    ds().addObject(result);

    EXPECT_EQ(cards().allCalendarPunchedCardsCount(), 2);
    EXPECT_EQ(cards().todayCalendarCardsCount(), 3);
    // 30 + 12 + 5 = 47. The 12 comes from an unpunched record, so a missing punch does not keep
    // calories out of the sum, yet the to-do's 99 stays out.
    EXPECT_FLOAT_EQ(cards().totalCostCalories(), 47.0f);

    auto of101 = cards().getCardsWithCardId("101");
    ASSERT_EQ(of101.size(), 3u);  // every type, in database order
    EXPECT_EQ(of101[0]->resultId, a->resultId);
    EXPECT_EQ(of101[1]->type, 1);
    EXPECT_EQ(of101[2]->resultId, c->resultId);
    ASSERT_TRUE(of101[0]->cardResult);
    EXPECT_EQ(of101[0]->cardResult->value, 20);
    EXPECT_FALSE(of101[2]->cardResult);
    EXPECT_TRUE(cards().getCardsWithCardId("777").empty());

    // Without a user the lookups answer with zero or an empty list, so callers need no login check
    // before they ask.
    ds().setUser(nullptr);
    EXPECT_EQ(cards().allCalendarPunchedCardsCount(), 0);
    EXPECT_EQ(cards().todayCalendarCardsCount(), 0);
    EXPECT_EQ(cards().totalCostCalories(), 0.0f);
    EXPECT_TRUE(cards().getCardsWithCardId("101").empty());
    EXPECT_TRUE(cards().allRunCards().empty());
}

TEST_F(LookupsTest, RunCardsCarryTheirRunsWithTrackPointsInTimeOrder) {
    auto withRun = storeCard("2", 0, true, dayAgo(1));
    auto withoutRun = storeCard("2", 0, true, today());
    storeCard("2", 1, false, today());  // a target entry is not a run
    storeRun(withRun->resultId, {30, 10, 20}, 2, 3);
    // This run belongs to no card here; its point at 5 would show up in the times below if points
    // were not picked by `resultId`.
    storeRun("someone-else", {5});

    auto runs = cards().allRunCards();
    // Three records of card 2 are stored, but the target entry of type 1 is left out.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[1]->runResult);  // kept without a run
    auto run = runs[0]->runResult;
    ASSERT_TRUE(run);
    std::vector<double> times;
    for (auto& p : run->gpsRecords) times.push_back(p->toStartCostTime);
    EXPECT_EQ(times, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(run->perKMRecords.size(), 2u);

    // The other lookups attach runs too; the calendar's also the pedometer samples.
    EXPECT_TRUE(cards().getCardsWithCardId("2")[0]->runResult);
    // The period reaches from three days back to one day ahead, so yesterday's run lies well
    // inside it.
    auto period = cards().queryCarsRecordsFromStartDate(phone::Date::now().addingTimeInterval(-3 * 86400),
                                                        phone::Date::now().addingTimeInterval(86400));
    auto it = std::find_if(period.begin(), period.end(), [&](auto& c) { return c->resultId == withRun->resultId; });
    ASSERT_NE(it, period.end());
    ASSERT_TRUE((*it)->runResult);
    EXPECT_EQ((*it)->runResult->indoorRecords.size(), 3u);
}

TEST_F(LookupsTest, OpeningTheDatabaseRepairsRunUploadStatesToo) {
    // Two states that do not fit together: a run still marked as uploading though nothing is
    // sending it, and an uploaded run whose card is not punched.
    auto cut = storeCard("2", 0, true, dayAgo(1));
    auto unpunched = storeCard("2", 0, false, dayAgo(2));
    storeRun(cut->resultId, {}, 0, 0, ZRUploadStatus::kUploading);
    storeRun(unpunched->resultId, {}, 0, 0, ZRUploadStatus::kUploaded);

    // Dropping the user and setting it again opens the database anew, which is when the repair
    // happens. The first run becomes failed, and the second one's card becomes punched.
    ds().setUser(nullptr);
    ASSERT_TRUE(ds().setUser(user));
    EXPECT_EQ(store()->objectForPrimaryKey<ZRRunningResult>(cut->resultId)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(store()->objectForPrimaryKey<ZRCalendarCard>(unpunched->resultId)->punchSucceed);
}

TEST_F(LookupsTest, DeletingARunCardTakesItsRunAndEverySampleAndWithdrawsTheRun) {
    auto card = storeCard("2", 0, true, dayAgo(1));
    auto run = storeRun(card->resultId, {1, 2, 3}, 1, 2);
    // The run is already stored, so the change goes through `updateObject`. The server knows the
    // run by this id, and the request below must carry it instead of the local `resultId`.
    ds().updateObject(run, [&] { run->serverResultId = "r77"; });
    storeRun("other", {1}, 1, 1);

    cards().deleteCalendarCardWithResultId(card->resultId);
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId));
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRRunningResult>(card->resultId));
    for (const std::string& id : {card->resultId, std::string("other")}) {
        // The deleted run must leave no sample of any of the three kinds, while the other run
        // keeps its one of each; a delete without the id filter would fail on the second round.
        size_t left = id == "other" ? 1 : 0;
        EXPECT_EQ(store()->objects<ZRRunningGPSInfo>().where("resultId == %@", id).count(), left) << id;
        EXPECT_EQ(store()->objects<ZRRunningPerKMInfo>().where("resultId == %@", id).count(), left) << id;
        EXPECT_EQ(store()->objects<ZRRunningInDoorInfo>().where("resultId == %@", id).count(), left) << id;
    }
    // The request goes out after the local delete, so the test waits until no cached call is left
    // before it counts the requests.
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
    ASSERT_EQ(api.requestsTo(ApiDouble::api("card/result/delete")).size(), 1u);
    auto req = api.lastRequest(ApiDouble::api("card/result/delete"));
    EXPECT_EQ(req.params["card_id"], "2");
    EXPECT_EQ(req.params["card_result_id"], "r77");
}

TEST_F(LookupsTest, WalkingCheckInsOfTheServerAreSkippedWithoutStepCounting) {
    phone::Json data = {{"cards",
                         {{{"card_id", "1"},
                           {"is_day_card", 1},
                           {"result", {{{"card_result_id", "w1"}, {"punch_date", dayAgo(3)}, {"card_result", 8000},
                                        {"card_plan_result", 6000}}}}},
                          {{"card_id", "101"},
                           {"result", {{{"card_result_id", "p1"}, {"punch_date", dayAgo(3)}, {"card_result", 20}}}}}}}};
    // The order matters: the same store serves both rounds, so a walking card merged with step
    // counting on would still be there in a later round without it.
    for (bool counts : {false, true}) {
        SCOPED_TRACE(counts);
        phone::Pedometer::shared().setStepCountingAvailable(counts);
        cards().mergeCardRecords(data);
        // Step counting is switched on again before the checks, so the shared pedometer is not
        // left without it after the last round or a failed check.
        phone::Pedometer::shared().setStepCountingAvailable(true);
        EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "1").count(), counts ? 1u : 0u);
        EXPECT_EQ(store()->objects<ZRWalkResult>().count(), counts ? 1u : 0u);
        // The second round merges the same server record again; the count stays at 1 because a
        // known record is not added twice.
        EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "101").count(), 1u);  // once only
    }
}

}  // namespace
