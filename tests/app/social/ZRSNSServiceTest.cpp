/*
 * Drives the shared social service against a scripted API and checks what it caches, sends, stores
 * and announces. The fixture logs a user in, resets the service and records the names of the
 * notifications it posts. A request runs until its callback arrives, while an answer from a cache
 * must come inside the call itself, so those checks do not wait. Time moves only as the run loop
 * is advanced or waited on, which lets the cache limits be tested to the second.
 */
#include <gtest/gtest.h>

#include "app/social/ZRSNSService.h"
#include "app/Records/ZRUnreadMessage.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/NotificationCenter.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/support/SocialPaths.h"

using phone::Json;
using zestrel::testing::ApiDouble;

namespace {
class ZRSNSServiceTest : public zestrel::testing::AppFoundationTest {
protected:
    // The base fixture comes first because the service, the API paths and the login build on it.
    // The observers are added last, so posted starts empty for the test body.
    void SetUp() override {
        AppFoundationTest::SetUp();
        ZRSNSService::installInDataService();
        ZRSNSService::sharedService().reset();
        zestrel::testing::installSocialPaths(api);
        me = logIn("me", "tok-me");
        for (const char* name : {ZRSNSService::kFollowChangeNotification, ZRSNSService::kTogetherChangeNotification,
                                 ZRSNSService::kNewMessageNotification}) {
            observers.push_back(phone::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const phone::Notification&) { posted.push_back(name); }));
        }
    }
    // The observers capture this, so they are removed before the fixture goes away. The service is
    // shared by the whole process and is reset so that its caches do not reach the next test.
    void TearDown() override {
        for (auto& o : observers) phone::NotificationCenter::defaultCenter().removeObserver(o);
        ZRSNSService::sharedService().reset();
        AppFoundationTest::TearDown();
    }
    // Registers the user with the API double and returns a separate record with the same values,
    // as a screen would hold it. Changing one does not change the other.
    std::shared_ptr<ZRSNSUser> user(const std::string& id, int64_t distance = 0) {
        zestrel::testing::addSocialUser(api, id, {{"nickName", "跑友" + id}, {"vDistance", distance}, {"phoneNumber", "13800000000"}});
        auto u = std::make_shared<ZRSNSUser>();
        u->accountId = id;
        u->nickName = "跑友" + id;
        u->vDistance = distance;
        u->phoneNumber = "13800000000";
        return u;
    }
    // Starts an asynchronous call and waits until it runs the done function it was handed. A
    // failed ASSERT in here leaves only this helper; the test goes on to its own checks.
    template <class F>
    void call(F&& start) {
        bool done = false;
        start([&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    std::shared_ptr<ZRUser> me;
    std::vector<phone::ObserverToken> observers;
    std::vector<std::string> posted;
    ZRSNSService& sns = ZRSNSService::sharedService();
};
}  // namespace

TEST_F(ZRSNSServiceTest, AllFollowListIsCachedTenMinutesUnlessAFollowChangesIt) {
    auto a = user("a"), b = user("b");
    zestrel::testing::addFollow(api, "me", "a");
    const std::string path = ApiDouble::userAPI("userfollowAllList.shtml");
    ZRSNSSearchResult first;
    call([&](auto done) { sns.getAllFollowListWithSuccess([&, done](const ZRSNSSearchResult& r) { first = r; done(); }); });
    ASSERT_EQ(first.users.size(), 1u);
    EXPECT_EQ(first.pageNumber, 1);

    // 100 seconds are well inside the ten minutes, so the list is still fresh.
    phone::RunLoop::main().advance(100);
    ZRSNSSearchResult second;
    // No wait follows: the callback has to run before the call returns, or second would be empty
    // below.
    sns.getAllFollowListWithSuccess([&](const ZRSNSSearchResult& r) { second = r; });
    EXPECT_EQ(second.users.front(), first.users.front());  // at once, from memory
    EXPECT_EQ(api.requestsTo(path).size(), 1u);

    // The start value differs from the expected status, so the check below also proves that the
    // callback ran.
    int64_t status = -2;
    call([&](auto done) { sns.followUser(b, [&, done](int64_t s) { status = s; done(); }); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(posted, std::vector<std::string>{ZRSNSService::kFollowChangeNotification});
    call([&](auto done) { sns.getAllFollowListWithSuccess([&, done](const ZRSNSSearchResult& r) { second = r; done(); }); });
    // The list now holds a and b, and the request count of 2 shows that it was fetched again
    // although the ten minutes are not over.
    EXPECT_EQ(second.users.size(), 2u);
    EXPECT_EQ(api.requestsTo(path).size(), 2u);
    // Type 0 asks for a follow; the token is that of the login in SetUp.
    EXPECT_EQ(api.lastRequest(ApiDouble::userAPI("userfollow.shtml")).params,
              (Json{{"type", 0}, {"follow_accountId", "b"}, {"token", "tok-me"}}));
}

TEST_F(ZRSNSServiceTest, ProfileCacheLastsUnderSixHundredSecondsAndALikeDropsIt) {
    auto a = user("a");
    const std::string path = ApiDouble::userAPI("lookUserInfo.shtml");
    std::shared_ptr<ZRSNSUser> got;
    call([&](auto done) { sns.getUserInfoWithAccountId("a", [&, done](const std::shared_ptr<ZRSNSUser>& u) { got = u; done(); }); });
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isLike);
    // At 599 seconds the profile still comes from memory. The one second added below makes 600,
    // and there it is asked for again, so the limit itself no longer counts as fresh.
    phone::RunLoop::main().advance(599);
    sns.getUserInfoWithAccountId("a", [&](const std::shared_ptr<ZRSNSUser>& u) { got = u; });
    EXPECT_EQ(api.requestsTo(path).size(), 1u);
    phone::RunLoop::main().advance(1);
    call([&](auto done) { sns.getUserInfoWithAccountId("a", [&, done](const std::shared_ptr<ZRSNSUser>&) { done(); }); });
    EXPECT_EQ(api.requestsTo(path).size(), 2u);

    int64_t likes = -2;
    call([&](auto done) { sns.likeUser(a, [&, done](int64_t n) { likes = n; done(); }); });
    EXPECT_EQ(likes, 1);
    // The like discarded the cached profile, so this fetch is the third request and brings the new
    // like state and count.
    call([&](auto done) { sns.getUserInfoWithAccountId("a", [&, done](const std::shared_ptr<ZRSNSUser>& u) { got = u; done(); }); });
    EXPECT_TRUE(got->isLike);
    EXPECT_EQ(got->likedCount, 1);

    // No "userInfo": no user, cached all the same.
    std::shared_ptr<ZRSNSUser> none = a;
    call([&](auto done) { sns.getUserInfoWithAccountId("ghost", [&, done](const std::shared_ptr<ZRSNSUser>& u) { none = u; done(); }); });
    // The variable started out as a, so null here was delivered by the callback and is not just a
    // leftover.
    EXPECT_EQ(none, nullptr);
    // The cached absence answers this call, and a null callback is accepted.
    sns.getUserInfoWithAccountId("ghost", nullptr);
    // One first fetch, one after expiry, one after the like and one for the ghost make four; the
    // second ghost call added none.
    EXPECT_EQ(api.requestsTo(path).size(), 4u);
}

TEST_F(ZRSNSServiceTest, CompanionsFileHoldsOnlyTheMapKeysSortedAndAnUnfollowedCompanionLeaves) {
    // The distances are out of order on purpose: sorted by distance they give b (10), c (20), a
    // (30).
    auto a = user("a", 30), b = user("b", 10), c = user("c", 20);
    call([&](auto done) { sns.togetherWithUsers({a, b, c}, [done] { done(); }); });
    EXPECT_EQ(posted, std::vector<std::string>{ZRSNSService::kTogetherChangeNotification});
    const std::string file = phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), "game_friends_show");
    Json written = Json::parse(phone::AppFolders::readFile(file));
    ASSERT_EQ(written["show_friends"].size(), 3u);
    EXPECT_EQ(written["show_friends"][0]["accountId"], "b");
    EXPECT_EQ(written["show_friends"][2]["accountId"], "a");
    for (const auto& entry : written["show_friends"]) {
        EXPECT_FALSE(entry.contains("phoneNumber"));
        // An equal count means that an entry carries no key beyond the companion keys, the phone
        // number being one that must stay out of the file.
        EXPECT_EQ(entry.size(), ZRSNSService::companionKeys().size());
    }
    // The request keeps the caller's order; the sorting concerns the stored list.
    EXPECT_EQ(api.lastRequest(ApiDouble::userAPI("togetherUser.shtml")).params["together_accountId"], (Json{"a", "b", "c"}));

    // The double needs the follow on record before it can be undone. Clearing posted lets the wait
    // below count from zero.
    zestrel::testing::addFollow(api, "me", "c");
    posted.clear();
    call([&](auto done) { sns.unFollowUser(c, [done](int64_t) { done(); }); });
    // The unfollow's callback may come before the companion list has been updated, so the test
    // waits for the second notification instead of relying on the callback.
    ASSERT_TRUE(waitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1], ZRSNSService::kTogetherChangeNotification);
    auto left = sns.companions();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->accountId, "b");
    EXPECT_EQ(left[1]->accountId, "a");

    // Someone who is no companion: no companions request.
    const size_t together = api.requestsTo(ApiDouble::userAPI("togetherUser.shtml")).size();
    auto d = user("d");
    call([&](auto done) { sns.unFollowUser(d, [done](int64_t) { done(); }); });
    // The condition is never true, so the loop runs its full 0.1 seconds and gives a stray request
    // time to leave before the count is compared.
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(api.requestsTo(ApiDouble::userAPI("togetherUser.shtml")).size(), together);
}

TEST_F(ZRSNSServiceTest, AFollowReplyWithoutStatusFailsAndKeepsTheCaches) {
    auto a = user("a");
    // Replaces the double's normal follow handler with a reply that succeeds but carries no data.
    api.on(ApiDouble::userAPI("userfollow.shtml"), [](const zestrel::testing::ApiRequest&) {
        return zestrel::testing::ApiReply::ok(nullptr);
    });
    phone::Error error;
    // Only the error callback finishes the wait, so a follow taken for a success would time out
    // here.
    call([&](auto done) { sns.followUser(a, [](int64_t) {}, [&, done](const phone::Error& e) { error = e; done(); }); });
    EXPECT_EQ(error.domain, "Zestrel API Error");
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.message, "服务器开小差");
    EXPECT_TRUE(posted.empty());
}

TEST_F(ZRSNSServiceTest, ListsPagesAndRanking) {
    // With 20 users to a page, 25 fans fill page 1 and leave 5 on page 2. The rising listValue
    // puts f24 at the top of the ranking.
    for (int i = 0; i < 25; ++i) {
        const std::string id = "f" + std::to_string(i);
        zestrel::testing::addSocialUser(api, id, {{"nickName", "小明" + std::to_string(i)}, {"listValue", i}});
        zestrel::testing::addFollow(api, id, "me");
    }
    ZRSNSSearchResult fans;
    call([&](auto done) { sns.getFanListWithPageNumber(2, [&, done](const ZRSNSSearchResult& r) { fans = r; done(); }); });
    EXPECT_EQ(fans.users.size(), 5u);
    EXPECT_EQ(fans.allUserCount, 25);
    EXPECT_EQ(fans.pageNumber, 2);
    EXPECT_EQ(fans.allPageNumber, 2);
    // Status 2 marks someone who follows the user without being followed back.
    EXPECT_EQ(fans.users[0]->followStatus, 2);

    ZRSNSSearchResult found;
    call([&](auto done) { sns.searchUserWithParams({{"nick_name", "小明1"}, {"page_num", 1}}, [&, done](const ZRSNSSearchResult& r) { found = r; done(); }); });
    EXPECT_EQ(found.users.size(), 11u);  // 小明1 and 小明10..19
    auto search = api.lastRequest(ApiDouble::userAPI("searchUser.shtml"));
    // The search goes out without a token even though a user is logged in.
    EXPECT_FALSE(search.params.contains("token"));

    ZRSNSRankResult rank;
    call([&](auto done) { sns.getRankListWithWithPageNumber(1, [&, done](const ZRSNSRankResult& r) { rank = r; done(); }); });
    ASSERT_EQ(rank.users.size(), 20u);
    EXPECT_EQ(rank.users[0]->accountId, "f24");
    EXPECT_EQ(rank.users[0]->ranking, 1);
    EXPECT_EQ(rank.mine, nullptr);
    EXPECT_EQ(rank.message, "连续打卡天数排行");
}

TEST_F(ZRSNSServiceTest, PushCountersReplaceResetAndNeedALogin) {
    // A push carries the new total for its type, not an increase: follow ends at 2, not 6, and
    // with 3 likes the sum is 5. The unknown type and the message without extras change nothing
    // and post nothing.
    sns.handleJPushMessage({{"extras", {{"type", "follow"}, {"allNew", 4}}}});
    sns.handleJPushMessage({{"extras", {{"type", "follow"}, {"allNew", 2}}}});
    sns.handleJPushMessage({{"extras", {{"type", "like"}, {"allNew", 3}}}});
    sns.handleJPushMessage({{"extras", {{"type", "other"}, {"allNew", 9}}}});
    sns.handleJPushMessage({{"noextras", 1}});
    EXPECT_EQ(posted.size(), 3u);
    EXPECT_EQ(sns.unreadMessagCounteWithType("follow"), 2);
    EXPECT_EQ(sns.allUnreadMessageCount(), 5);
    // One stored record per type: the second follow push did not add another.
    EXPECT_EQ(ZRDataService::sharedService().database()->objects<ZRUnreadMessage>().count(), 2u);

    sns.resetUnreadMessageCountWithType("like");
    EXPECT_EQ(sns.allUnreadMessageCount(), 2);
    EXPECT_EQ(posted.size(), 4u);

    // Without a user both the push and the reset are ignored, so the notification count stays at 4
    // and the total reads 0.
    ZRDataService::sharedService().setUser(nullptr);
    sns.handleJPushMessage({{"extras", {{"type", "like"}, {"allNew", 1}}}});
    sns.resetUnreadMessageCountWithType("follow");
    EXPECT_EQ(sns.allUnreadMessageCount(), 0);
    EXPECT_EQ(posted.size(), 4u);
}
