// The road of one check-in against the API double: stamp, store, upload, energy, failure, retry.
#include <gtest/gtest.h>

#include "app/DataCenter/ZRAPICache.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/Reachability.h"
#include "phone/net/HttpClient.h"
#include "phone/sensors/Pedometer.h"
#include "tests/app/cards/CardFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRefusal.h"

using namespace zestrel::testing;

namespace {

// Follows check-ins from addCalendarCard() through the stored records and the API double to the
// notifications the fixture counts. A test acts on the service, runs the loop until the stored
// state or the server's side has changed, then compares the database, the requests received and
// the achievements. Failures come from the double (an error, a late or odd reply, a closed gate),
// from the network state or from refused disk writes, and several tests then go on to the
// recovery. Request counts add up over a test unless it clears them.
class CheckInTest : public CardTest {
protected:
    // Reads the record from the database each time, by the id it shares with the card; null when
    // no result is stored.
    std::shared_ptr<ZRCardResult> resultOf(const std::shared_ptr<ZRCalendarCard>& card) {
        return store()->objectForPrimaryKey<ZRCardResult>(card->resultId);
    }
    // True once an upload has ended either way. It works again for a retry, because
    // uploadCardResultWithCard() puts the status back to uploading before it returns.
    bool settled(const std::shared_ptr<ZRCalendarCard>& card) {
        auto r = resultOf(card);
        return r && (r->uploadStatus == ZRUploadStatus::kUploaded || r->uploadStatus == ZRUploadStatus::kFailed);
    }
};

TEST_F(CheckInTest, OrdinaryAndCustomCardsUploadToTheirPathsAndHandEnergyOn) {
    struct Case {
        std::string cardId;
        std::string path;
        bool catalogue;
    } cases[] = {{"100", "card/result/common", true}, {"10001", "defiontioncard/result", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cardId);
        std::shared_ptr<ZRCalendarCard> card;
        if (c.catalogue) {
            card = punchable(c.cardId, 30);
        } else {
            // Built by hand, since a custom card is not in the catalogue. Its result gets no id
            // here, yet resultOf() finds it later by the card's id, so the service must link the
            // two while storing.
            card = std::make_shared<ZRCalendarCard>();
            card->cardId = c.cardId;
            card->name = "读书";
            card->unit = "页";
            card->cardResult = std::make_shared<ZRCardResult>();
            card->cardResult->value = 12;
            card->cardResult->unit = "页";
        }
        // Cleared per row, because the counts expected below are those of a single check-in.
        achievements.clear();
        retryFinished = 0;
        ZRCardService::sharedService().addCalendarCard(card, normalParams(c.cardId, card->cardResult->value));
        ASSERT_TRUE(waitFor([&] { return settled(card); }));
        auto result = resultOf(card);
        EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kUploaded);
        EXPECT_FALSE(result->serverResultId.empty());
        // The server's id must land in both records, the result and the card it belongs to.
        EXPECT_EQ(card->serverResultId, result->serverResultId);
        EXPECT_EQ(card->date, today());
        auto sent = api.lastRequest(ApiDouble::api(c.path));
        EXPECT_EQ(sent.params["card_id"], c.cardId);
        EXPECT_EQ(retryFinished, 1);
        EXPECT_TRUE(retryObjectPresent);
        ASSERT_EQ(achievements.size(), 1u);
        // The type tells the kinds apart: 0 for these cards, 1 for the walking card and 3 for a
        // weigh-in, as later tests expect.
        EXPECT_EQ(achievements[0].type, 0u);
        EXPECT_EQ(achievements[0].newEnergy, 10);
        ASSERT_EQ(achievements[0].messages.size(), 1u);
        if (c.catalogue) {
            EXPECT_EQ(achievements[0].messages[0].text, "运动了30分钟");
            // Only the catalogue card brings this extra title; for the custom card it is absent,
            // not empty.
            EXPECT_TRUE(achievements[0].desTitle.has_value());
        } else {
            EXPECT_EQ(achievements[0].messages[0].text, "完成了12页");
            EXPECT_FALSE(achievements[0].desTitle.has_value());
        }
    }
    // The double keeps its records across the rows, so both check-ins are counted here.
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 2);
}

// Result ids past 64 bits read as one double's text once, so two check-ins shared an id; and a
// member past a double's range (the energy here) refused the whole reply. Each id keeps its
// digits and the bad member alone reads as nothing.
TEST_F(CheckInTest, ResultIdsPast64BitsStayApartAndAHugeNumberCostsOnlyItsMember) {
    // The last digit of the id, appended to the text in the reply: 1844674407370955161 followed by
    // 6 is 18446744073709551616, which is 2 to the 64th, one more than an unsigned 64-bit integer
    // holds. The next reply ends in 7, and as doubles the two would be equal.
    int64_t next = 6;
    api.on(ApiDouble::api("card/result/common"), [&next](const ApiRequest&) {
        // Sent as raw text, since 1e400 is beyond the largest double (about 1.8e308) and could not
        // be put into a reply built from numbers.
        return ApiReply::rawReply(200, "application/json",
                                  R"({"result":{"status":1,"msg":"成功"},"data":{"card_result_id":1844674407370955161)" +
                                      std::to_string(next++) + R"(,"game_result":{"energy":1e400,"isCheat":false}}})");
    });
    std::vector<std::string> ids;
    for (const char* cardId : {"100", "101"}) {
        auto card = punchable(cardId, 30);
        ZRCardService::sharedService().addCalendarCard(card, normalParams(cardId, 30));
        ASSERT_TRUE(waitFor([&] { return settled(card); }));
        EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kUploaded);
        ids.push_back(card->serverResultId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"18446744073709551616", "18446744073709551617"}));
}

TEST_F(CheckInTest, UploadFailureMarksResultFailedAndARetrySucceeds) {
    auto card = punchable("101", 20);
    // Fails one request only, so the retry further down meets a working server without any change
    // here.
    api.failWithServerError(ApiDouble::api("card/result/common"), 1);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("101", 20));
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(hasError(ZRCardService::kAddCardFailedLog));
    // The notification tells that an attempt has ended, not that it succeeded, so it is counted
    // for the failure as well.
    EXPECT_EQ(retryFinished, 1);
    EXPECT_TRUE(achievements.empty());

    // The retry starts from the card as the database holds it, not from the object the test made.
    auto stored = ZRCardService::sharedService().getCardWithResultId(card->resultId);
    ZRCardService::sharedService().uploadCardResultWithCard(stored, normalParams("101", 20));
    // Checked without running the loop: the status changes within the call. Otherwise the wait
    // below would pass at once on the old failure.
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kUploading);
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kUploaded);
    EXPECT_EQ(retryFinished, 2);
    // Still one after two attempts, because a failed upload hands no energy on.
    EXPECT_EQ(achievements.size(), 1u);
}

TEST_F(CheckInTest, SuccessWithoutAResultIdIsAFailureNotAnUpload) {
    // The server reports success, but its data lacks the card's result id, so the check-in could
    // not be named to the server later.
    api.on(ApiDouble::api("card/result/common"), [](const ApiRequest&) { return ApiReply::ok({{"other", 1}}); });
    auto card = punchable("102", 15);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("102", 15));
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(resultOf(card)->serverResultId.empty());
    EXPECT_TRUE(achievements.empty());
}

TEST_F(CheckInTest, AReplyNestedTooDeepFailsTheCheckInAsAnUnreadableReplyDoes) {
    // Copying such a value for the result id, the debug log or the energy would recurse once per level.
    api.on(ApiDouble::api("card/result/common"), [](const ApiRequest&) {
        // The brackets are balanced, so the text is well formed and its depth of 200000 arrays is
        // what gets it refused.
        return ApiReply::rawReply(200, "application/json",
                                  R"({"result":{"status":1,"msg":""},"data":)" + std::string(200000, '[') +
                                      std::string(200000, ']') + "}");
    });
    auto card = punchable("104", 25);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("104", 25));
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(hasError(ZRCardService::kAddCardFailedLog));
    EXPECT_EQ(retryFinished, 1);
    EXPECT_TRUE(achievements.empty());
}

TEST_F(CheckInTest, CheckInReplacesTheDaysTargetAndToDoEntriesOnce) {
    auto& ds = ZRDataService::sharedService();
    auto target = std::make_shared<ZRCardTarget>();
    target->targetId = "p9";
    target->cardId = "103";
    target->numberOfWeekDays = 3;
    ds.addObject(target);
    // One entry of each type for the day, both for the card about to be punched; the check-in has
    // to replace the pair.
    for (int64_t type : {1, 2}) {
        auto entry = std::make_shared<ZRCalendarCard>();
        entry->cardId = "103";
        entry->type = type;
        ds.addObject(entry);
    }
    auto card = punchable("103", 10);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("103", 10));
    // Two entries were replaced, but the change is announced once, and before addCalendarCard()
    // returns, as nothing runs the loop in between.
    EXPECT_EQ(targetRecordChanged, 1);
    // Of three records with this card id, two entries and the check-in, only one is left.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "103").count(), 1u);
    EXPECT_EQ(store()->objects<ZRCardTargetRecord>().where("targetId == %@", "p9").count(), 1u);

    // The weekly count of a new target entry sees the check-in.
    auto entry = std::make_shared<ZRCalendarCard>();
    entry->cardId = "103";
    entry->type = 1;
    ds.addObject(entry);
    auto& helper = ZRDateHelper::sharedHelper();
    auto now = phone::Date::now();
    auto week = ZRCardService::sharedService().queryCarsRecordsFromStartDate(helper.beginTimeCurrentDate(now),
                                                                             helper.endTimeCurrentDate(now));
    // The checks sit inside the loop and would be skipped if no target entry came back; this flag
    // makes that case fail.
    bool found = false;
    for (auto& c : week)
        if (c->type == 1) {
            found = true;
            ASSERT_TRUE(c->target);
            // The entry was added after the check-in and still counts it, so the number comes from
            // the stored check-ins of the week.
            EXPECT_EQ(c->punchTimeCurrentWeek, 1);
        }
    EXPECT_TRUE(found);

    // A card without entries posts nothing.
    ZRCardService::sharedService().addCalendarCard(punchable("104", 5), normalParams("104", 5));
    EXPECT_EQ(targetRecordChanged, 1);
    // Lets both uploads reach the double before the test ends; the outcome itself is not looked
    // at.
    waitFor([&] { return api.requestsTo(ApiDouble::api("card/result/common")).size() == 2; });
}

TEST_F(CheckInTest, RunCardIsOnlyStamped) {
    auto card = ZRCardService::sharedService().getRunCard();
    ASSERT_TRUE(card);
    // A clearly old date, so that the comparison with today proves the stamp was written.
    card->date = "2000-01-01";
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "2"}});
    EXPECT_EQ(card->date, today());
    // Nothing is stored and no request goes out: for a run this call does no more than set the
    // date.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(CheckInTest, SecondWeightCheckInDeletesTheFirstAndRollsBackToTheRemainingWeight) {
    auto& ds = ZRDataService::sharedService();
    // Yesterday's weight, uploaded.
    auto yesterday = std::make_shared<ZRCalendarCard>();
    yesterday->cardId = "50";
    yesterday->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400)));
    yesterday->serverResultId = "900";
    auto yw = std::make_shared<ZRWeightResult>();
    // The weight record is found through the card's id, so the two must match.
    yw->resultId = yesterday->resultId;
    yw->currentValue = 70;
    ds.addObject(yw);
    ds.addObject(yesterday);

    // Makes one weigh-in and returns when its reply has been taken in. The checks inside hold for
    // each call, so the second weigh-in, which also deletes the first, must send exactly one
    // upload too.
    auto weighIn = [&](double kg) {
        auto card = ZRCardService::sharedService().getWeightCard();
        card->weightResult = std::make_shared<ZRWeightResult>();
        card->weightResult->currentValue = kg;
        card->weightResult->initValue = 72;
        card->weightResult->targetValue = 65;
        card->weightResult->setCurrentDate(phone::Date::now());
        phone::Json p = {{"card_id", "50"},       {"result", kg},           {"plan_result", 65},
                         {"plan_before_result", 72}, {"sequence", 0},        {"plan_start_date", today()},
                         {"start_date", today()},  {"end_date", today()}};
        // Taken before the call, as the uploads of earlier weigh-ins stay in the list.
        size_t before = api.requestsTo(ApiDouble::api("card/result/common")).size();
        ZRCardService::sharedService().addCalendarCard(card, p);
        EXPECT_TRUE(waitFor([&] { return !card->serverResultId.empty(); }));
        EXPECT_EQ(api.requestsTo(ApiDouble::api("card/result/common")).size(), before + 1);
        // The weigh-in's record holds the server's id too, as one the history brings does.
        auto stored = store()->objectForPrimaryKey<ZRWeightResult>(card->resultId);
        EXPECT_TRUE(stored && stored->serverResultId == card->serverResultId);
        return card;
    };
    auto first = weighIn(69);
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements.back().type, 3u);
    // A weigh-in has a ZRWeightResult in place of a ZRCardResult, so no retry notification has
    // brought one.
    EXPECT_FALSE(retryObjectPresent);
    // Copied before the second weigh-in, which deletes the first card along with its record.
    auto firstServerId = first->serverResultId;
    weighIn(68);

    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", "50", today()).count(), 1u);
    // Yesterday's 70 and today's 68 remain; the 69 went together with its card.
    EXPECT_EQ(store()->objects<ZRWeightResult>().count(), 2u);
    // The deletion and the weight update below go out on their own after the call, so each gets
    // its own wait.
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::api("card/result/delete")).empty(); }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/result/delete")).params["card_result_id"], firstServerId);
    // The rollback sends what is left (yesterday's 70), never the 69 being deleted.
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(ApiDouble::userAPI("updateWeight.shtml")).empty(); }));
    EXPECT_DOUBLE_EQ(api.lastRequest(ApiDouble::userAPI("updateWeight.shtml")).params["weight"].get<double>(), 70);
}

TEST_F(CheckInTest, WalkingCardAddsThenHandsItsResultToTheWalkService) {
    auto card = ZRCardService::sharedService().getWalkCard();
    ASSERT_TRUE(card);
    auto walk = std::make_shared<ZRWalkResult>();
    walk->resultId = card->resultId;
    walk->targetValue = ZRWalkService::sharedService().currentTargetValue();
    walk->setBeginDate(phone::Date::now());
    // The day's steps past the target, on the card and on the pedometer the walk service reads:
    // the server's reply to the walk then carries the energy looked at below.
    walk->currentValue = walk->targetValue + 200;
    // A failing ASSERT leaves the test at once; the destructor still resets the shared pedometer
    // then, so the sample does not reach later tests.
    struct PedometerReset {
        ~PedometerReset() { phone::Pedometer::shared().reset(); }
    } resetAfter;
    phone::Pedometer::shared().addSample({phone::Date::now(), walk->currentValue, walk->currentValue * 0.7});
    card->walkResult = walk;
    card->punchSucceed = true;
    card->calories = static_cast<int64_t>(walk->currentValue * 0.03);
    auto now = ZRDateHelper::sharedHelper().stringWithDate(phone::Date::now());
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}, {"start_date", now}, {"end_date", now}});
    // The request is kept in the database as soon as it is made, before any reply, so that it can
    // be sent again if the reply never comes.
    EXPECT_EQ(store()->objects<ZRAPICache>().where("url == %@", "card/add").count(), 1u);
    ASSERT_TRUE(waitFor([&] { return !achievements.empty(); }));
    // The kept copy is dropped once the server has answered with an id; left behind, it would be
    // sent again by the next replay.
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 0u);
    EXPECT_FALSE(card->serverResultId.empty());
    // The walk service takes over: it uploads the day's result (its values are its own).
    auto sent = api.lastRequest(ApiDouble::api("card/result/common"));
    EXPECT_EQ(sent.params["card_id"], "1");
    EXPECT_EQ(sent.params["start_date"], today());
    EXPECT_EQ(achievements[0].type, 1u);
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRWalkResult>(card->resultId)->serverResultId.empty());
}

// Steps that pass the target while the card's "card/add" is still unanswered send no walk result:
// it would reach the server before its card. The card's reply sends the day's count, once.
TEST_F(CheckInTest, StepsCountedBeforeTheWalkingCardIsOnTheServerWaitForItsReply) {
    // The server holds "card/add" until the test opens its gate.
    const std::string cardAdd = ApiDouble::api("card/add");
    // With the gate closed the request arrives but gets no reply, which holds the card in the
    // state between sent and confirmed for as long as the test needs.
    api.closeGate(cardAdd, false);

    auto card = ZRCardService::sharedService().getWalkCard();
    ASSERT_TRUE(card);
    auto walk = std::make_shared<ZRWalkResult>();
    walk->resultId = card->resultId;
    walk->targetValue = ZRWalkService::sharedService().currentTargetValue();
    walk->setBeginDate(phone::Date::now());
    // Below the target, so at this point the card is stored but not yet punched.
    walk->currentValue = 100;
    card->walkResult = walk;
    auto now = ZRDateHelper::sharedHelper().stringWithDate(phone::Date::now());
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}, {"start_date", now}, {"end_date", now}});
    // Waits until the request is really held on the server; the steps below must arrive while it
    // is open.
    ASSERT_TRUE(waitFor([&] { return api.heldAtGate(cardAdd) == 1; }));

    const int64_t steps = walk->targetValue + 200;
    // Takes the way of a live pedometer update, in which the day's count jumps from 100 to 200
    // past the target.
    ZRWalkService::sharedService().updateWalkResultWithCMPedometerData({phone::Date::now(), phone::Date::now(), steps, steps * 0.7});
    auto stored = [&] { return store()->objectForPrimaryKey<ZRWalkResult>(card->resultId); };
    ASSERT_TRUE(waitFor([&] { return stored()->currentValue == steps; }));
    ASSERT_TRUE(store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId)->punchSucceed) << "the target is met";

    api.openGate(cardAdd);
    // The second condition waits until no request is open, so that a walk result sent twice would
    // be in the list counted below.
    ASSERT_TRUE(waitFor([&] { return !achievements.empty() && phone::HttpClient::openRequestsInProcess() == 0; }));
    EXPECT_FALSE(card->serverResultId.empty());
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 0u);
    auto uploads = api.requestsTo(ApiDouble::api("card/result/common"));
    ASSERT_EQ(uploads.size(), 1u) << "sent once, after its card";
    // The upload carries the count of the moment it is sent, not the 100 steps the card was added
    // with.
    EXPECT_EQ(uploads[0].params["result"], steps);
    EXPECT_FALSE(stored()->serverResultId.empty());
}

TEST_F(CheckInTest, WalkingCardAddFailureKeepsTheRequestForTheRetryCache) {
    api.failWithServerError(ApiDouble::api("card/add"), 1);
    auto card = ZRCardService::sharedService().getWalkCard();
    card->walkResult = std::make_shared<ZRWalkResult>();
    card->walkResult->resultId = card->resultId;
    card->walkResult->setBeginDate(phone::Date::now());
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}});
    ASSERT_TRUE(waitFor([&] { return hasError(ZRCardService::kAddCardFailedLog); }));
    // A server error leaves the kept request in place; a reply with a result id is what removes
    // it.
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 1u);
    ZRDataService::sharedService().checkAPICache();
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
    // Two in all: the one that failed and the one the replay sent.
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), 2u);
}

TEST_F(CheckInTest, WalkingCardAddWithoutAResultIdStaysKeptAndUnlinked) {
    // Success with an empty object: no result id, so the card cannot be tied to a record on the
    // server.
    api.on(ApiDouble::api("card/add"), [](const ApiRequest&) { return ApiReply::ok(phone::Json::object()); });
    auto card = ZRCardService::sharedService().getWalkCard();
    card->walkResult = std::make_shared<ZRWalkResult>();
    card->walkResult->resultId = card->resultId;
    card->walkResult->setBeginDate(phone::Date::now());
    card->walkResult->currentValue = 300;
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}});
    ASSERT_TRUE(waitFor([&] { return hasError(ZRCardService::kAddCardFailedLog); }));
    // Lets the loop run for a fixed time, because the point is what must not happen: without the
    // pause an unwanted walk result might simply not have gone out yet.
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(store()->objects<ZRAPICache>().where("url == %@", "card/add").count(), 1u) << "sent again by the replay";
    EXPECT_TRUE(card->serverResultId.empty());
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/common")).empty()) << "no walk result before the card";
}

// The replay's check-in reached the server and its kept request went, but the disk refused the
// card's server id: the id was lost, so the check-in could never be deleted on the server. It is
// held and stored at the database's next opening; the check-in is not sent again.
TEST_F(CheckInTest, AReplayedCheckInsServerIdTheDiskRefusedIsHeldAndStoredAtTheNextOpening) {
    api.failWithServerError(ApiDouble::api("card/add"), 1);
    auto card = ZRCardService::sharedService().getWalkCard();
    card->walkResult = std::make_shared<ZRWalkResult>();
    card->walkResult->resultId = card->resultId;
    card->walkResult->setBeginDate(phone::Date::now());
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}});
    ASSERT_TRUE(waitFor([&] { return hasError(ZRCardService::kAddCardFailedLog); }));
    auto stored = [&] { return store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId); };
    {
        // While this object lives, the database refuses updates to the card records; removing the
        // kept request still works. That gives the state wanted: the server has the check-in, the
        // card lacks its id.
        StoreRefusal refused(store()->path(), "ZRCalendarCard", "UPDATE");
        ZRDataService::sharedService().checkAPICache();
        ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
        // Gives the reply's handler time to try the write and log the refusal.
        phone::RunLoop::main().runUntil([] { return false; }, 0.1);
        EXPECT_TRUE(hasError(ZRCardService::kLinkNotSavedLog));
        EXPECT_TRUE(stored()->serverResultId.empty());
    }
    auto& ds = ZRDataService::sharedService();
    // Logging out and in again opens the database anew, now that the refusal has ended, and this
    // is when the held id is written.
    ds.setUser(nullptr);
    ASSERT_TRUE(ds.setUser(user));
    // Asks the server's own table which id it gave the check-in, so the stored id is compared with
    // the real one and not merely found to be filled.
    auto serverId = api.db().queryOne("SELECT id FROM card_results WHERE user = ? AND path = 'card/add'", {user->accountId});
    ASSERT_TRUE(serverId);
    EXPECT_EQ(stored()->serverResultId, std::to_string((*serverId)["id"].get<int64_t>()));
    // One more replay, to show that nothing is left to send: the count stays at the failed request
    // and the one that succeeded.
    ds.checkAPICache();
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), 2u);
}

TEST_F(CheckInTest, AKeptRequestOnItsWayIsNotSentAgainByTheReplay) {
    // Holds the first reply back for half a second, so the request is still under way when the
    // replay starts.
    api.answerLate(ApiDouble::api("card/add"), 0.5, 1);
    auto card = ZRCardService::sharedService().getWalkCard();
    card->walkResult = std::make_shared<ZRWalkResult>();
    card->walkResult->resultId = card->resultId;
    card->walkResult->setBeginDate(phone::Date::now());
    ZRCardService::sharedService().addCalendarCard(card, {{"card_id", "1"}, {"is_day_card", 1}});
    // Moves the clock to the replay that opening the database has scheduled. It finds the kept
    // request but must leave it alone, as its reply is still to come.
    phone::RunLoop::main().advance(ZRDataService::kAPICacheDelaySeconds);  // the replay of this opening
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/add")).size(), 1u);
}

TEST_F(CheckInTest, OpeningTheDatabaseRepairsInterruptedUploads) {
    auto& ds = ZRDataService::sharedService();
    // Stores a card and its result in a state that the service would not leave behind when an
    // upload runs to its end, and returns the id they share.
    auto add = [&](int64_t status, bool punched) {
        auto card = std::make_shared<ZRCalendarCard>();
        card->cardId = "105";
        card->punchSucceed = punched;
        auto r = std::make_shared<ZRCardResult>();
        r->resultId = card->resultId;
        r->uploadStatus = status;
        ds.addObject(r);
        ds.addObject(card);
        return card->resultId;
    };
    // No request survives a restart, so a result found uploading at the opening has to become
    // failed; otherwise it would wait for ever and offer no retry.
    auto cut = add(ZRUploadStatus::kUploading, true);
    // The opposite gap: the result is uploaded but the card was never marked as punched, and the
    // opening has to set the mark.
    auto unpunched = add(ZRUploadStatus::kUploaded, false);
    ds.setUser(nullptr);
    ASSERT_TRUE(ds.setUser(user));
    EXPECT_EQ(store()->objectForPrimaryKey<ZRCardResult>(cut)->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(store()->objectForPrimaryKey<ZRCalendarCard>(unpunched)->punchSucceed);
}

TEST_F(CheckInTest, DeletionOfflineIsReplayedLater) {
    auto card = punchable("106", 8);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("106", 8));
    // The upload must be over first, so that the server holds a record that the deletion can fail
    // to reach.
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 1);

    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    ZRCardService::sharedService().deleteCalendarCardWithResultId(card->resultId);
    ASSERT_TRUE(waitFor([&] { return hasError(ZRCardService::kDeleteCardFailedLog); }));
    // The device deletes at once and does not wait for the server; the request kept below carries
    // the deletion over to later.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
    EXPECT_EQ(store()->objects<ZRCardResult>().count(), 0u);
    EXPECT_EQ(store()->objects<ZRAPICache>().where("url == %@", "card/result/delete").count(), 1u);
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 1);

    phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
    ZRDataService::sharedService().checkAPICache();
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 0);
}

TEST_F(CheckInTest, ADeletionThatCannotBeKeptDeletesNothingAndSendsNothing) {
    auto card = punchable("106", 8);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("106", 8));
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    // Leaves out the upload above, so that any request seen after this belongs to the deletion.
    api.clearRequests();
    {
        // Disk writes fail until the scope ends. The deletion has to keep its request first, and
        // since it cannot, it returns false before touching the card.
        FullDisk full;
        EXPECT_FALSE(ZRCardService::sharedService().deleteCalendarCard(card));
    }
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(api.requests().empty()) << "the server never deletes what the device still shows";
    EXPECT_FALSE(card->isInvalidated());
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 1u);
    EXPECT_EQ(store()->objects<ZRCardResult>().count(), 1u);

    // With room again the same deletion goes through: kept, deleted, sent.
    EXPECT_TRUE(ZRCardService::sharedService().deleteCalendarCard(card));
    // Read before the loop runs again: the request is kept and the card is gone, while no reply
    // has been handled yet.
    EXPECT_EQ(store()->objects<ZRAPICache>().count(), 1u);
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRAPICache>().count() == 0; }));
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 0);
}

TEST_F(CheckInTest, ACheckInThatCannotBeStoredIsNeitherSentNorAnnounced) {
    auto card = punchable("103", 45);
    // Declared outside the block, and starting as true, so that the result can be checked once the
    // disk takes writes again.
    bool stored = true;
    {
        FullDisk full;
        stored = ZRCardService::sharedService().addCalendarCard(card, normalParams("103", 45));
    }
    EXPECT_FALSE(stored);
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/common")).empty());
    EXPECT_EQ(retryFinished, 0);
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
    EXPECT_EQ(store()->objects<ZRCardResult>().count(), 0u) << "the card and its result are stored as one";
    EXPECT_TRUE(hasError(ZRCardService::kAddCardFailedLog));

    // Without a database the caller hears the same.
    ZRDataService::sharedService().setUser(nullptr);
    EXPECT_FALSE(ZRCardService::sharedService().addCalendarCard(punchable("103", 45), normalParams("103", 45)));
}

TEST_F(CheckInTest, ARetryAfterATimeoutFindsTheCheckInTheServerKeptInsteadOfSendingItTwice) {
    // Shorter than the one second by which the reply is delayed below, so the client gives up
    // although the server goes on to store the check-in.
    ZRHTTPManager::sharedManager().setTimeoutInterval(0.3);
    api.answerLate(ApiDouble::api("card/result/common"), 1.0, 1);  // stored, but the reply comes too late
    auto card = punchable("104", 3);
    ZRCardService::sharedService().addCalendarCard(card, normalParams("104", 3));
    ASSERT_TRUE(waitFor([&] { return settled(card); }));
    EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
    // The server stores it on its own thread, which wakes nothing here: look every 50 ms.
    for (int i = 0; i < 200 && liveCardResultCount(api, "u1001") == 0; ++i) waitFor([] { return false; }, 0.05);
    ASSERT_EQ(liveCardResultCount(api, "u1001"), 1);
    // Back to a timeout that leaves the retry room, now that the late reply has done its part.
    ZRHTTPManager::sharedManager().setTimeoutInterval(5);

    ZRCardService::sharedService().uploadCardResultWithCard(ZRCardService::sharedService().getCardWithResultId(card->resultId),
                                                            normalParams("104", 3));
    ASSERT_TRUE(waitFor([&] { return resultOf(card)->uploadStatus == ZRUploadStatus::kUploaded; }));
    // Still the single request of the first attempt: the retry found the stored check-in and sent
    // no result of its own.
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/result/common")).size(), 1u);
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 1) << "one check-in on the server";
    EXPECT_FALSE(resultOf(card)->serverResultId.empty());
    // The id found on the server has to reach the card as well as the result, just as after an
    // ordinary upload.
    EXPECT_EQ(store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId)->serverResultId, resultOf(card)->serverResultId);
    EXPECT_EQ(retryFinished, 2);

    // A check-in the server does not hold is sent on a retry as before.
    auto other = punchable("104", 7);
    api.failWithServerError(ApiDouble::api("card/result/common"), 1);
    ZRCardService::sharedService().addCalendarCard(other, normalParams("104", 7));
    ASSERT_TRUE(waitFor([&] { return settled(other); }));
    ZRCardService::sharedService().uploadCardResultWithCard(ZRCardService::sharedService().getCardWithResultId(other->resultId),
                                                            normalParams("104", 7));
    ASSERT_TRUE(waitFor([&] { return resultOf(other)->uploadStatus == ZRUploadStatus::kUploaded; }));
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 2);
}

// A retry looks for its check-in among the day's history only when its last request went out
// and the answer was lost (above). One the server refused, or that never went out, is sent: a
// check-in of the same value the server holds is another device's, not this one.
TEST_F(CheckInTest, ARetryOfACheckInTheServerNeverGotIsSentWhateverTheDaysHistoryHolds) {
    const std::string path = ApiDouble::api("card/result/common");
    const struct {
        const char* what;
        bool refused;  // else no network
    } cases[] = {{"refused by the server", true}, {"never sent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row with an empty table, so that the counts at its end are the same for
        // both.
        api.db().exec("DELETE FROM card_results");
        // Another device's check-in that agrees with the new one in user, card, value and day; a
        // search of the day's history would take it for the lost one. insert() returns its id for
        // the last check.
        const int64_t other = api.db().insert(
            "INSERT INTO card_results(user, path, card_id, result, start_date) VALUES ('u1001', 'seed', '104', '3', ?)", {today()});
        auto card = punchable("104", 3);
        // Either way the client knows the check-in was not accepted: the server answered with
        // status 0, or no request left the device.
        if (c.refused) api.on(path, [](const ApiRequest&) { return ApiReply::status(0, "打卡失败"); });
        else phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
        ZRCardService::sharedService().addCalendarCard(card, normalParams("104", 3));
        ASSERT_TRUE(waitFor([&] { return settled(card); }));
        ASSERT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kFailed);
        // Puts the ordinary replies back in place of the refusing one, so the retry meets a
        // working server.
        installCardPaths(api);
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);

        // Taken just before the retry, since the refused attempt is in the list while the one
        // without network is not.
        const size_t sent = api.requestsTo(path).size();
        ZRCardService::sharedService().uploadCardResultWithCard(ZRCardService::sharedService().getCardWithResultId(card->resultId),
                                                                normalParams("104", 3));
        ASSERT_TRUE(waitFor([&] { return settled(card); }));
        EXPECT_EQ(resultOf(card)->uploadStatus, ZRUploadStatus::kUploaded);
        EXPECT_EQ(api.requestsTo(path).size(), sent + 1) << "sent";
        // The seeded check-in and this one stand side by side; had the retry adopted the seeded
        // one, the count would be 1.
        EXPECT_EQ(liveCardResultCount(api, "u1001"), 2);
        EXPECT_NE(resultOf(card)->serverResultId, std::to_string(other)) << "not the other device's";
    }
}

}  // namespace
