// The upload of walk results: the throttled batch, the judgement of a reply, the final mark a
// day later, the retry of failures and the energy shown for today's steps; the server's id of a
// walking check-in that the disk would not keep.
#include "app/DataCenter/ZRAPICache.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Services/WalkFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRefusal.h"

namespace zestrel::testing {
namespace {

class WalkUploadTest : public WalkTest {
protected:
    std::shared_ptr<ZRCalendarCard> cardWithResult(phone::Date begin, int64_t steps, int64_t target = 5000) {
        std::shared_ptr<ZRCalendarCard> card;
        card = nullptr;
        // storeWalk hands the card back through its last argument. The result is then attached by
        // hand, because an upload of a card without one ends in the failure block.
        auto result = storeWalk(begin, steps, target, &card);
        card->walkResult = result;
        return card;
    }
    // Uploads one card and waits for its outcome.
    std::optional<phone::Error> uploadNow(const std::shared_ptr<ZRCalendarCard>& card) {
        // Either block ends the wait, but only the failure block fills the error, so an empty
        // return stands for success.
        bool done = false;
        std::optional<phone::Error> failed;
        walk().uploadWalkResultWithCard(
            card, [&] { done = true; },
            [&](const phone::Error& e) {
                failed = e;
                done = true;
            });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return failed;
    }
};

TEST_F(WalkUploadTest, ABatchSendsUnsentResultsWithStepsAndTheNextWaitsHalfAnHour) {
    // Four results, each with its own reason to go or stay: 6000 steps today and 7000 two days ago
    // are sent; 0 steps yesterday and the 8000 already marked final are not.
    auto today = cardWithResult(now(), 6000);
    auto zero = cardWithResult(now().addingTimeInterval(-kDaySeconds), 0);
    auto older = cardWithResult(now().addingTimeInterval(-2 * kDaySeconds), 7000);
    auto done = cardWithResult(now().addingTimeInterval(-3 * kDaySeconds), 8000);
    // The flag is changed through updateObject so that the stored result carries it: the batch
    // below is handed no cards and has to find its results itself.
    ZRDataService::sharedService().updateObject(done->walkResult, [&] { done->walkResult->uploadSucceed = true; });

    walk().uploadWalkResults();
    // uploadWalkResults only queues the batch; nothing goes out before runQueued. The batch time
    // is already set when the queued work has run, before the replies are waited for.
    EXPECT_EQ(uploads(), 0u);
    runQueued();
    ASSERT_TRUE(walk().lastUploadDate());
    EXPECT_EQ(*walk().lastUploadDate(), now());
    ASSERT_TRUE(waitFor([&] { return !resultOf(today)->serverResultId.empty() && !resultOf(older)->serverResultId.empty(); }));
    // Both expected ids are there by now; settling lets a surplus upload arrive too, so the count
    // of 2 is also an upper limit.
    settle();
    EXPECT_EQ(uploads(), 2u) << "no result of 0 steps, nothing already final";
    auto sent = api.requestsTo(ApiDouble::api("card/result/common"));
    // The days are gathered in a set, so the test does not depend on the order in which the batch
    // sends them.
    std::set<std::string> days;
    for (const auto& r : sent) {
        EXPECT_EQ(r.params["card_id"], "1");
        EXPECT_EQ(r.params["kcal"], 0);
        EXPECT_EQ(r.params["duration"], 0);
        EXPECT_EQ(r.params["start_date"], r.params["end_date"]);
        days.insert(r.params["start_date"].get<std::string>());
    }
    EXPECT_EQ(days, (std::set<std::string>{resultOf(today)->date, resultOf(older)->date}));
    // Two days exceed the one-day limit, so the accepted reply makes this result final. Today's
    // result has its server id as well but stays open, and a later batch sends it again.
    EXPECT_TRUE(resultOf(older)->uploadSucceed) << "sent by a batch two days after it began";
    EXPECT_FALSE(resultOf(today)->uploadSucceed);

    phone::RunLoop::main().advance(600);
    walk().uploadWalkResults();
    runQueued();
    settle();
    EXPECT_EQ(uploads(), 2u) << "ten minutes after the last batch";

    // Clearing the date lifts the half-hour wait. Only today's result is still open, so the total
    // goes from 2 to 3 and not to 4.
    walk().setLastUploadDate(std::nullopt);  // a new launch
    walk().uploadWalkResults();
    runQueued();
    ASSERT_TRUE(waitFor([&] { return uploads() == 3u; }));
}

TEST_F(WalkUploadTest, APastDayIsFinalOnlyWhenTheBatchBeganMoreThanADayAfterIt) {
    // With a limit of 24 hours, a start 30 hours ago is past it and one 20 hours ago is not,
    // although both replies bring a server id.
    auto thirtyHours = cardWithResult(now().addingTimeInterval(-30 * kHour), 4000);
    auto twentyHours = cardWithResult(now().addingTimeInterval(-20 * kHour), 4500);
    walk().uploadWalkResults();
    runQueued();
    ASSERT_TRUE(waitFor([&] {
        return !resultOf(thirtyHours)->serverResultId.empty() && !resultOf(twentyHours)->serverResultId.empty();
    }));
    EXPECT_TRUE(resultOf(thirtyHours)->uploadSucceed);
    EXPECT_FALSE(resultOf(twentyHours)->uploadSucceed);

    // One second over the half hour lets the next batch go. The younger result is then about 20.5
    // hours old and still open, so it is the one sent again, as the 4500 in the last request
    // shows.
    phone::RunLoop::main().advance(1801);
    walk().uploadWalkResults();
    runQueued();
    ASSERT_TRUE(waitFor([&] { return uploads() == 3u; }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/result/common")).params["result"], 4500);
}

TEST_F(WalkUploadTest, TheGatewaysStatusJudgesTheReplyAndAReplyWithoutAnIdFails) {
    const std::string path = ApiDouble::api("card/result/common");
    struct Case {
        const char* what;
        std::function<ApiReply()> reply;  // nullptr: the double's usual answer
        bool accepted;
        bool fullDisk = false;  // while the reply arrives
    } cases[] = {
        {"status only, no code", nullptr, true},
        {"a code of 1 beside status 1", [] {
             auto r = ApiReply::ok({{"card_result_id", "77"}});
             r.body["result"]["code"] = 1;
             return r;
         }, true},
        {"server refusal", [] { return ApiReply::status(0, "失败"); }, false},
        {"success without card_result_id", [] { return ApiReply::ok({{"game_result", {{"energy", 10}}}}); }, false},
        {"empty card_result_id", [] { return ApiReply::ok({{"card_result_id", ""}}); }, false},
        // Not marked sent on the device: the next batch sends it again.
        {"an accepted reply the disk cannot store", nullptr, false, true},
    };
    // With a last batch of just now, a batch started along the way would be held back, which
    // leaves each row's upload to uploadNow.
    walk().setLastUploadDate(now());
    for (const auto& c : cases) {
        // Puts the usual answers back, so that a handler set by one row does not answer for the
        // next.
        installCardPaths(api);
        if (c.reply) api.on(path, [&c](const ApiRequest&) { return c.reply(); });
        // At 30 hours an accepted reply also makes the result final, which is why uploadSucceed
        // can be compared with the same flag as the server id.
        auto card = cardWithResult(now().addingTimeInterval(-30 * kHour), 4000);
        // The optional lets the disk fill up only after the card has been stored, and frees it
        // again before the stored result is read.
        std::optional<FullDisk> full;
        if (c.fullDisk) full.emplace();
        auto failed = uploadNow(card);
        full.reset();
        // In the full-disk row the server accepts the upload, yet the failure block runs, because
        // acceptance counts only once it is stored.
        EXPECT_EQ(!failed, c.accepted) << c.what;
        EXPECT_EQ(resultOf(card)->serverResultId.empty(), !c.accepted) << c.what;
        EXPECT_EQ(resultOf(card)->uploadSucceed, c.accepted) << c.what;
    }
    EXPECT_TRUE(achievements.empty()) << "results of yesterday show no energy";
}

TEST_F(WalkUploadTest, AFailedUploadStaysUnsentAndGoesAgainWithALaterBatch) {
    auto card = cardWithResult(now().addingTimeInterval(-2 * kDaySeconds), 6000);
    // Only one request fails; the retry gets the usual answer. As the walk is two days old, that
    // single success also makes it final.
    api.failWithServerError(ApiDouble::api("card/result/common"), 1);
    walk().uploadWalkResults();
    runQueued();
    ASSERT_TRUE(waitFor([&] { return uploads() == 1u; }));
    settle();
    EXPECT_TRUE(resultOf(card)->serverResultId.empty());
    EXPECT_FALSE(resultOf(card)->uploadSucceed);

    phone::RunLoop::main().advance(1800);
    walk().uploadWalkResults();
    runQueued();
    ASSERT_TRUE(waitFor([&] { return resultOf(card)->uploadSucceed; }));
    EXPECT_FALSE(resultOf(card)->serverResultId.empty());
    EXPECT_EQ(uploads(), 2u);
}

// The server took the walking check-in and the outbox let its request go, but the disk refused
// the card's server id: the id was gone for good, so the card could never be deleted on the
// server nor matched by the history. It is held, the user told, and the next synchronisation
// stores it; the card is not sent again.
TEST_F(WalkUploadTest, AWalkingCardsServerIdTheDiskRefusedIsHeldAndStoredLater) {
    walk().saveSucceeded();
    auto card = ZRCardService::sharedService().getWalkCard();
    ASSERT_TRUE(card);
    card->walkResult = std::make_shared<ZRWalkResult>();
    // Result and card share one id, which ties the walk to the card it belongs to.
    card->walkResult->resultId = card->resultId;
    card->walkResult->setBeginDate(now());
    card->walkResult->currentValue = 300;
    {
        // Only updates of the card table are refused. The card itself can still be inserted and
        // its request sent; what fails is writing the server's id into the row afterwards.
        StoreRefusal refused(store()->path(), "ZRCalendarCard", "UPDATE");
        forgetToastText();
        ASSERT_TRUE(ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}}));
        ASSERT_TRUE(waitFor([&] { return uploads() == 1; })) << "the walk result follows the card";
        settle();
        EXPECT_EQ(lastToastText(), ZRWalkService::kNotSavedText);
    }
    // Reads the row anew at each call, so the checks see what is on the disk and not the card
    // object held by the test.
    auto stored = [&] { return store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId); };
    ASSERT_TRUE(stored());
    EXPECT_TRUE(stored()->serverResultId.empty());
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 0u) << "the server has the card: nothing is kept to send";
    EXPECT_TRUE(hasError(ZRWalkService::kServerIdNotSavedLog));

    walk().synchronizeWalkData();
    runQueued();
    // The expected id is taken from the server's own table, so the held id has to be the very one
    // given to this check-in.
    auto serverId = api.db().queryOne("SELECT id FROM card_results WHERE user = ? AND path = 'card/add'", {user->accountId});
    ASSERT_TRUE(serverId);
    EXPECT_EQ(stored()->serverResultId, std::to_string((*serverId)["id"].get<int64_t>()));
    // Gives the outbox another chance to send; the count must stay at the one request made before.
    ZRDataService::sharedService().checkAPICache();
    settle();
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), 1u);
}

TEST_F(WalkUploadTest, TodaysUploadHandsItsEnergyOverAndYesterdaysDoesNot) {
    auto yesterday = cardWithResult(now().addingTimeInterval(-kDaySeconds), 6000);
    // No error means that the upload went through, so the missing achievement below is due to the
    // day and not to a failure.
    EXPECT_FALSE(uploadNow(yesterday));
    EXPECT_TRUE(achievements.empty());

    auto today = cardWithResult(now(), 6200, 5000);
    EXPECT_FALSE(uploadNow(today));
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].type, 1u);
    ASSERT_EQ(achievements[0].messages.size(), 1u);
    // The text names the target of 5000, not the 6200 steps walked.
    EXPECT_EQ(achievements[0].messages[0].text, "达成了5000步目标");
}

// The server answers a walk from the steps and target it was sent: the message of a reached
// target never comes with a count short of it.
TEST_F(WalkUploadTest, TheStepTargetMessageComesOnlyForAReachedTarget) {
    struct Case {
        int64_t steps, target;
        bool earns;
    };
    // The rows close in on the limit: 9999 of 10000 earns nothing, while exactly 10000 does. At
    // 10400 the text still names 10000.
    for (const Case& c : {Case{6600, 10000, false}, Case{9999, 10000, false}, Case{10000, 10000, true},
                          Case{10400, 10000, true}}) {
        // Without this, the messages of one row would be counted in the next.
        achievements.clear();
        auto card = cardWithResult(now(), c.steps, c.target);
        EXPECT_FALSE(uploadNow(card));
        settle();
        const std::string what = std::to_string(c.steps) + " of " + std::to_string(c.target);
        if (!c.earns) {
            EXPECT_TRUE(achievements.empty()) << what;
            continue;
        }
        ASSERT_EQ(achievements.size(), 1u) << what;
        ASSERT_EQ(achievements[0].messages.size(), 1u);
        EXPECT_EQ(achievements[0].messages[0].text, "达成了10000步目标") << what;
    }
}

TEST_F(WalkUploadTest, ACardWithoutAResultCallsTheFailureBlock) {
    // This card carries no walk result. The upload must still call a block, or a caller waiting
    // for the outcome would never hear of it, and it must do so without a request.
    auto card = ZRCardService::sharedService().getWalkCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(uploadNow(card));
    EXPECT_EQ(uploads(), 0u);
}

}  // namespace
}  // namespace zestrel::testing
