/*
 * Checks when the user service talks to the server and what it leaves behind: push registration
 * uploads, token checks, version checks and the feedback prompt. Requests go to a scripted API
 * double, and the tests read the outcome from recorded requests, user defaults, logged errors, the
 * popup queue and posted notifications. The service is one shared object that remembers its last
 * check, so the second fixture resets it and the popup queue around each test. Waiting is either
 * running the loop briefly, so replies can arrive, or advancing the virtual clock for the long
 * intervals.
 */
#include <gtest/gtest.h>

#include "app/Services/ZRUserService.h"

#include "app/Foundation/ZRPopupQueue.h"
#include "app/account/ZRNewVersionTipsView.h"
#include "phone/foundation/NotificationCenter.h"
#include "tests/support/AccountPaths.h"
#include "tests/app/Foundation/AppFoundationFixture.h"

using phone::Json;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {
class ZRUserServiceTest : public zestrel::testing::AppFoundationTest {
protected:
    const std::string path = ApiDouble::userAPI("umenguuid.shtml");
};
}  // namespace

TEST_F(ZRUserServiceTest, UploadsTheRegistrationIdOncePerAccount) {
    int calls = 0;
    // Counts requests the double answered, so a call the service suppresses leaves the number as
    // it was.
    api.on(path, [&](const ApiRequest&) {
        ++calls;
        return ApiReply::ok();
    });
    auto& defaults = phone::UserDefaults::standard();
    auto& service = ZRUserService::sharedService();

    service.uploadDeviceToken();  // nobody logged in
    logIn("u7", "tok-7");
    service.uploadDeviceToken();  // no registration id yet
    // The condition is never true, so the loop runs its full 0.1 seconds: a request sent by
    // mistake would have time to reach the counter.
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 0);

    defaults.setString("ZRJPushRegId", "reg-123");
    service.uploadDeviceToken();
    // Waiting for the flag, not just the request, matters: the flag holds back the next call, and
    // its key ends in the account id.
    ASSERT_TRUE(waitFor([&] { return defaults.boolForKey("ZRJPushRegIdUploadSucceedKey-u7"); }));
    ApiRequest req = api.lastRequest(path);
    EXPECT_EQ(req.params, (Json{{"token", "tok-7"}, {"umenguuid", "reg-123"}}));
    EXPECT_EQ(req.userId, "u7");

    service.uploadDeviceToken();
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 1);

    // Another account uploads again.
    ZRDataService::sharedService().setUser(nullptr);
    // The registration id is still in the defaults, so logging in is enough here; u7's flag does
    // not hold u8 back.
    logIn("u8", "tok-8");
    service.uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return defaults.boolForKey("ZRJPushRegIdUploadSucceedKey-u8"); }));
    EXPECT_EQ(calls, 2);
}

TEST_F(ZRUserServiceTest, AFailedUploadIsLoggedAndTriedAgainNextTime) {
    api.on(path, [](const ApiRequest&) { return ApiReply::ok(); });
    // Only the first request fails; the one after it gets the ok reply registered above.
    api.failWithServerError(path, 1);
    phone::UserDefaults::standard().setString("ZRJPushRegId", "reg-1");
    logIn("u9", "tok-9");
    ZRUserService::sharedService().uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return !errors.empty() && errors.back() == "上传 Device Token 失败!"; }));
    // The flag must stay unset after a failure, since a set flag would suppress the second attempt
    // below.
    EXPECT_FALSE(phone::UserDefaults::standard().boolForKey("ZRJPushRegIdUploadSucceedKey-u9"));

    ZRUserService::sharedService().uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return phone::UserDefaults::standard().boolForKey("ZRJPushRegIdUploadSucceedKey-u9"); }));
    EXPECT_EQ(api.requestsTo(path).size(), 2u);
}

namespace {
class ZRUserServiceChecksTest : public zestrel::testing::AppFoundationTest {
protected:
    // The base fixture is set up first, then state left in the two shared objects by an earlier
    // test is dropped.
    void SetUp() override {
        AppFoundationTest::SetUp();
        ZRUserService::sharedService().reset();
        ZRPopupQueue::sharedQueue().reset();
        observer = phone::NotificationCenter::defaultCenter().addObserver(
            ZRUserService::kTokenInvalidateNotification.name(), [this](const phone::Notification& n) {
                // The notification must carry a std::string; any other type makes any_cast throw.
                notices.push_back(std::any_cast<std::string>(n.object));
            });
    }
    void TearDown() override {
        // The observer's lambda holds this fixture's pointer, so it has to go before the fixture
        // is destroyed.
        phone::NotificationCenter::defaultCenter().removeObserver(observer);
        ZRPopupQueue::sharedQueue().reset();
        ZRUserService::sharedService().reset();
        AppFoundationTest::TearDown();
    }
    void setBuild(const std::string& build) {
        // Copies the current settings and changes the build alone, so the other settings keep
        // their values.
        ZRAppSettings settings = ZRAppConfig::settings();
        settings.buildVersion = build;
        ZRAppConfig::setSettings(settings);
    }
    // Lets replies in flight arrive without moving the clock.
    void settle() { phone::RunLoop::main().runUntil([] { return false; }, 0.15); }

    const std::string tokenPath = ApiDouble::userAPI("reflushtoken.shtml");
    const std::string versionPath = ApiDouble::userAPI("versionCheck.shtml");
    phone::ObserverToken observer;
    std::vector<std::string> notices;
};
}  // namespace

TEST_F(ZRUserServiceChecksTest, TokenCheckWaitsHalfAnHourFromTheLastCompletedCheck) {
    zestrel::testing::installAccountPaths(api);
    auto& service = ZRUserService::sharedService();
    service.checkTokenValidate();  // nobody logged in: nothing
    logIn("u7", "tok-7");
    service.checkTokenValidate();
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(tokenPath).size() == 1; }));
    EXPECT_EQ(api.lastRequest(tokenPath).params, (Json{{"token", "tok-7"}}));
    // The interval runs from the completed check, so the reply has to be handled before the clock
    // moves.
    settle();

    phone::RunLoop::main().advance(600);
    service.checkTokenValidate();
    settle();
    EXPECT_EQ(api.requestsTo(tokenPath).size(), 1u);

    // A network failure counts as a completed check too, and is logged.
    phone::RunLoop::main().advance(1260);
    // 600 + 1260 = 1860 seconds since the first check, past the 1800 limit, so this call does send
    // a request.
    api.dropConnection(tokenPath, 1);
    service.checkTokenValidate();
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    // rfind with position 0 is a "starts with" test; the error detail after the prefix is left
    // open.
    EXPECT_EQ(errors.back().rfind("检测 Token 状态失败, ", 0), 0u) << errors.back();
    // 1799 seconds after the failed check is still too early; the 2 seconds added below make 1801,
    // and the third request goes out.
    phone::RunLoop::main().advance(1799);
    service.checkTokenValidate();
    settle();
    EXPECT_EQ(api.requestsTo(tokenPath).size(), 2u);
    phone::RunLoop::main().advance(2);
    service.checkTokenValidate();
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(tokenPath).size() == 3; }));
    // A dropped connection says nothing about the token, so it must not be announced as invalid.
    EXPECT_TRUE(notices.empty());
}

TEST_F(ZRUserServiceChecksTest, AnInvalidTokenIsAnnouncedThreeSecondsLateOnlyOnTheFirstCheck) {
    zestrel::testing::installAccountPaths(api);
    logIn("u7", "tok-7");
    api.removeToken("tok-7");
    auto& service = ZRUserService::sharedService();
    service.checkTokenValidate();
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(tokenPath).size() == 1; }));
    // Lets the reply in before the clock moves. The steps then straddle the delay: nothing at 2.9
    // seconds, the notice by 3.1.
    settle();
    EXPECT_TRUE(notices.empty());
    phone::RunLoop::main().advance(2.9);
    EXPECT_TRUE(notices.empty());
    phone::RunLoop::main().advance(0.2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], ApiDouble::kTokenInvalidMessage);

    // Past the half hour a second check is allowed. The clock is not advanced after it, so its
    // notice has to come without the three-second delay.
    phone::RunLoop::main().advance(1801);
    service.checkTokenValidate();
    ASSERT_TRUE(waitFor([&] { return notices.size() == 2; }));
}

TEST_F(ZRUserServiceChecksTest, VersionCheckStopsOnceTheServerReportedANewerBuild) {
    zestrel::testing::installAccountPaths(api);
    auto& defaults = phone::UserDefaults::standard();
    auto& service = ZRUserService::sharedService();
    setBuild("35");
    // The server already reported build 40, newer than the running 35, so there is nothing to ask.
    defaults.setString("ZRAppNewVersion", "40");
    service.checkVersion();
    settle();
    EXPECT_TRUE(api.requestsTo(versionPath).empty());

    // A reply without "version" changes nothing.
    setBuild("41");
    // Build 41 is above the stored 40, so the service asks again.
    service.checkVersion();
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(versionPath).size() == 1; }));
    settle();
    EXPECT_EQ(api.lastRequest(versionPath).params["version"], "41");
    EXPECT_EQ(defaults.stringForKey("ZRAppNewVersion"), "40");
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());

    zestrel::testing::setLatestVersion(api, {{"versionId", "45"}, {"versionName", "2.7.0"}, {"versionContent", "新功能"}});
    service.checkVersion();
    ASSERT_TRUE(waitFor([&] { return !ZRPopupQueue::sharedQueue().queue().empty(); }));
    // The stored value is the versionId, which is compared with builds; the popup title shows the
    // versionName.
    EXPECT_EQ(defaults.stringForKey("ZRAppNewVersion"), "45");
    auto popup = std::dynamic_pointer_cast<ZRNewVersionTipsView>(ZRPopupQueue::sharedQueue().queue().front());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), "版本升级 2.7.0");

    // Now 45 is known: build 41 asks no more; nor does anyone once checks are switched off.
    service.checkVersion();
    // Build 50 is above the known 45 and would ask again, so only the switch can hold this call
    // back.
    setBuild("50");
    service.setShouldCheckNewVersion(false);
    service.checkVersion();
    settle();
    EXPECT_EQ(api.requestsTo(versionPath).size(), 2u);
}

TEST_F(ZRUserServiceChecksTest, FeedbackPromptComesOnTheThirdCountAndTheCountRestartsTwoBuildsLater) {
    auto& defaults = phone::UserDefaults::standard();
    auto& service = ZRUserService::sharedService();
    // The very first call on a device counts 1.
    setBuild("30");
    service.showFeedbackAlertIfNeed();
    EXPECT_EQ(defaults.integerForKey("ZRLastFeedbackOverRunTime"), 1);
    EXPECT_EQ(defaults.stringForKey("ZRLastFeedbackVersion"), "30");

    struct Step { const char* build; int64_t count; bool prompt; };
    // The count rises with each call, even when the build goes back to 30. It restarts at 1 on
    // build 32, two above the stored 30. The fourth count does not prompt again.
    const Step steps[] = {{"31", 2, false}, {"30", 3, true}, {"31", 4, false}, {"32", 1, false}, {"33", 2, false}};
    for (const Step& step : steps) {
        // Empties only the queue, so the prompt of an earlier step is not counted in this one; the
        // service's count carries on.
        ZRPopupQueue::sharedQueue().reset();
        setBuild(step.build);
        service.showFeedbackAlertIfNeed();
        phone::RunLoop::main().runPending();  // the queue takes popups on the main queue
        EXPECT_EQ(defaults.integerForKey("ZRLastFeedbackOverRunTime"), step.count) << step.build;
        ASSERT_EQ(ZRPopupQueue::sharedQueue().queue().size(), step.prompt ? 1u : 0u) << step.build;
        if (step.prompt) {
            EXPECT_EQ(ZRPopupQueue::sharedQueue().queue().front()->priority(), 1u);
        }
    }
    // Build 33 is just one above 32, so the restart at 32 is the last time the stored build
    // changed.
    EXPECT_EQ(defaults.stringForKey("ZRLastFeedbackVersion"), "32");
}
