/*
 * Runs requests kept in the user's database through the outbox's replay. Most tests write records
 * under one login, drop the user, register replies with the API double, then log in again so that
 * this opening schedules the replay. The virtual clock brings the replay due, while the replies
 * need real time, so advance() is paired with waitFor or a short runUntil. What a reply says
 * decides whether its record leaves the database or stays for a later opening. The last test sends
 * through the outbox itself and calls replay() directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/support/FullDisk.h"

using phone::Json;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {

class ZRAPICacheTest : public zestrel::testing::AppFoundationTest {
protected:
    // Writes cached requests into the user's database before it is opened for the test.
    void keep(std::vector<std::shared_ptr<ZRAPICache>> records) {
        logIn();
        ZRDataService::sharedService().addObjects(records);
        // Closes the database, so that the test's own logIn() counts as a new opening and starts a
        // fresh replay delay.
        ZRDataService::sharedService().setUser(nullptr);
        phone::RunLoop::main().reset();  // forget the replay scheduled by that opening
    }

    // A json of nullopt is a request without parameters; its resent envelope then has no "data"
    // entry at all.
    static std::shared_ptr<ZRAPICache> record(const std::string& url, const std::string& cacheId,
                                              std::optional<std::string> json) {
        auto c = std::make_shared<ZRAPICache>();
        c->url = url;
        c->cacheId = cacheId;
        c->json = std::move(json);
        return c;
    }

    // Call this only while a user is logged in, since it goes straight through the open database's
    // pointer.
    size_t keptCount() { return ZRDataService::sharedService().database()->objects<ZRAPICache>().count(); }
};

}  // namespace

TEST_F(ZRAPICacheTest, KeptRequestsAreResentThreeSecondsAfterTheDatabaseOpens) {
    keep({record("card/add", "r-add", R"({"card_id":"1","is_day_card":1})"),
          record("card/result/common", "r-common", R"({"card_id":"12","result":3.5})"),
          record("card/delete", "r-del", std::nullopt)});
    // The deletion gets the same reply with an id as the other two, so its absence from serverIds
    // below comes from the kind of request and not from the reply.
    for (const char* p : {"card/add", "card/result/common", "card/delete"}) {
        api.on(ApiDouble::api(p), [](const ApiRequest&) { return ApiReply::ok({{"card_result_id", 881}}); });
    }
    std::vector<std::pair<std::string, std::string>> serverIds;
    ZRAPIOutbox::shared().setCachedResultHandler(
        [&](const std::string& cacheId, const std::string& id) { serverIds.emplace_back(cacheId, id); });

    logIn();  // the opening
    phone::RunLoop::main().advance(2.9);
    // The predicate is never true, so the loop runs for its full 0.1 seconds without moving the
    // virtual clock. A request sent too early would have had time to reach the double.
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(api.requests().empty());

    // 2.9 and 0.1 make the three seconds, so the replay falls due exactly here.
    phone::RunLoop::main().advance(0.1);
    ASSERT_TRUE(waitFor([&] { return api.requests().size() == 3; }));
    // A record goes only after its reply has been handled, which is later than the request's
    // arrival, hence the second wait.
    ASSERT_TRUE(waitFor([&] { return keptCount() == 0; }));

    auto common = api.lastRequest(ApiDouble::api("card/result/common"));
    EXPECT_EQ(common.params, (Json{{"card_id", "12"}, {"result", 3.5}}));
    EXPECT_EQ(common.token, "tok-1");
    EXPECT_EQ(api.lastRequest(ApiDouble::api("card/add")).params, (Json{{"card_id", "1"}, {"is_day_card", 1}}));
    EXPECT_FALSE(api.lastRequest(ApiDouble::api("card/delete")).envelope.contains("data"));
    // The requests that make a check-in tell the card its server id; a deletion tells nothing.
    std::sort(serverIds.begin(), serverIds.end());
    // The number 881 from the reply arrives as the text "881". The pairs are sorted first because
    // the order of the replies is not part of the rule.
    EXPECT_EQ(serverIds, (std::vector<std::pair<std::string, std::string>>{{"r-add", "881"}, {"r-common", "881"}}));
}

TEST_F(ZRAPICacheTest, OnlyDataNotFoundOrSuccessEndsAKeptRequest) {
    keep({record("card/result/delete", "gone", R"({"card_id":"3"})"),
          record("defiontioncard/result/delete", "later", R"({"card_id":"10001"})")});
    // Both replies have status 0 and differ only in their message, so it is the message that tells
    // a record already gone from a server that is busy.
    api.on(ApiDouble::api("card/result/delete"), [](const ApiRequest&) { return ApiReply::status(0, "数据不存在"); });
    api.on(ApiDouble::api("defiontioncard/result/delete"), [](const ApiRequest&) { return ApiReply::status(0, "服务器忙"); });

    logIn();
    phone::RunLoop::main().advance(3);
    ASSERT_TRUE(waitFor([&] { return keptCount() == 1; }));
    // Gives a wrong removal of the second record time to show before the count is read again.
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    auto left = ZRDataService::sharedService().database()->objects<ZRAPICache>().toVector();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->cacheId, "later");

    // Without a network the record waits for the next opening.
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    ZRDataService::sharedService().setUser(nullptr);
    logIn();
    phone::RunLoop::main().advance(3);
    EXPECT_EQ(keptCount(), 1u);
}

TEST_F(ZRAPICacheTest, ALogoutBeforeTheDelayCancelsTheReplay) {
    keep({record("card/add", "r", R"({"card_id":"1"})")});
    api.on(ApiDouble::api("card/add"), [](const ApiRequest&) { return ApiReply::ok(); });
    logIn();
    phone::RunLoop::main().advance(1);
    ZRDataService::sharedService().setUser(nullptr);
    // One second before the logout and five after it make six, well past the three-second delay,
    // so a replay still scheduled would have run.
    phone::RunLoop::main().advance(5);
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(ZRAPICacheTest, ACheckInReplyWithoutItsServerIdKeepsTheRequest) {
    keep({record("card/add", "walk", R"({"card_id":"1"})"), record("card/result/common", "run", R"({"card_id":"12"})"),
          record("card/delete", "del", R"({"card_id":"1"})")});
    // A success whose data is an empty object: there is no card_result_id to hand to the card.
    for (const char* p : {"card/add", "card/result/common", "card/delete"})
        api.on(ApiDouble::api(p), [](const ApiRequest&) { return ApiReply::ok(Json::object()); });
    int told = 0;
    ZRAPIOutbox::shared().setCachedResultHandler([&](const std::string&, const std::string&) { ++told; });

    logIn();
    phone::RunLoop::main().advance(3);
    // Only the deletion is finished by such a reply, so three records become two.
    ASSERT_TRUE(waitFor([&] { return keptCount() == 2; }));
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    std::vector<std::string> left;
    for (const auto& r : ZRDataService::sharedService().database()->objects<ZRAPICache>()) left.push_back(r->cacheId);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"run", "walk"})) << "neither linked nor done: sent again next time";
    EXPECT_EQ(told, 0);
}

// The server takes a kept check-in while the disk is full: the record cannot be let go, and a
// replay that sent it again would leave a second check-in on the server for good. The replay
// deletes it instead, and links the card with the id the first reply gave.
TEST_F(ZRAPICacheTest, ARequestTheServerTookIsNotSentAgainWhenTheDiskKeptItsRecord) {
    logIn();
    api.on(ApiDouble::api("card/result/common"), [](const ApiRequest&) { return ApiReply::ok({{"card_result_id", 4711}}); });
    std::vector<std::pair<std::string, std::string>> linked;
    ZRAPIOutbox::shared().setCachedResultHandler(
        [&](const std::string& cacheId, const std::string& id) { linked.emplace_back(cacheId, id); });
    bool took = false;
    // The record is written while the disk still has room; only the later attempt to remove it
    // meets the full disk.
    ASSERT_TRUE(ZRAPIOutbox::shared().keepAndSend("r-1", "card/result/common", {{"card_id", "12"}},
                                                  [&](const Json&) { took = true; }));
    {
        // Stays in force until the reply has been handled, then its scope ends, so the replay
        // below can write again.
        zestrel::testing::FullDisk full;
        ASSERT_TRUE(waitFor([&] { return took; }));
    }
    EXPECT_EQ(keptCount(), 1u) << "the disk kept the record";

    // Called directly, so no new opening and no three-second delay are involved, and what the
    // outbox remembers of the first reply is still in memory.
    ZRAPIOutbox::shared().replay();
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("card/result/common")).size(), 1u) << "sent once";
    EXPECT_EQ(keptCount(), 0u);
    // Exactly one pair: the card is linked once, not by the first reply and again by the replay.
    EXPECT_EQ(linked, (std::vector<std::pair<std::string, std::string>>{{"r-1", "4711"}}));
}
