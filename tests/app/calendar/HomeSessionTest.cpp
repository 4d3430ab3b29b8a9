// Start-up, logout and an invalid token on the home screen.
#include <gtest/gtest.h>

#include "app/photo/ZRSkinListViewController.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRPath.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRSNSUser.h"
#include "phone/foundation/ProtectedStorage.h"
#include "phone/ui/Application.h"
#include "tests/app/calendar/HomeFixture.h"
#include "tests/support/SocialPaths.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

class HomeSessionTest : public HomeTest {};

// The rows are, in order: nobody logged in, an account with an incomplete profile, the same
// account with a visitor token, and a complete account. The first two must reach the login screen;
// a visitor token makes up for the incomplete profile.
TEST_F(HomeSessionTest, StartWithoutAUsableLoginOpensTheLoginScreenAndStartsNothing) {
    struct Case {
        bool loggedIn, complete, visitor, login;
    } cases[] = {{false, false, false, true}, {true, false, false, true}, {true, false, true, false},
                 {true, true, false, false}};
    for (const auto& c : cases) {
        ZRVisitorToken::remove();
        if (c.visitor) ZRVisitorToken::store("v-1");
        user->iscompleteinfo = c.complete;
        ZRDataService::sharedService().setUser(c.loggedIn ? user : nullptr);
        // captureRoute hands back the same list for a route type on every pass, so it is emptied
        // here; otherwise the second row would still count the first row's login. The request log
        // is cleared for the same reason, before the screen starts.
        auto& login = captureRoute<ZRRoute::Login>();
        login.clear();
        api.clearRequests();
        showHome();
        EXPECT_EQ(login.size(), c.login ? 1u : 0u) << c.loggedIn << c.complete << c.visitor;
        if (c.login) {
            // The condition is never true, so the loop runs for the full 0.2 seconds and gives a
            // stray request time to appear before the log is checked.
            phone::RunLoop::main().runUntil([] { return false; }, 0.2);
            EXPECT_TRUE(api.requests().empty());
        }
    }
}

TEST_F(HomeSessionTest, InvalidTokenClosesTheSessionButKeepsRecordsNotUploaded) {
    auto failed = Demo::addCheckIn("100", 0, 9, 30, ZRUploadStatus::kFailed);
    auto uploaded = Demo::addCheckIn("101", 0, 10, 30, ZRUploadStatus::kUploaded);
    auto& login = captureRoute<ZRRoute::Login>();
    showHome();
    ASSERT_EQ(home->todayRecords().size(), 2u);
    // Seeded so that its removal can be seen: without this line the null check below would pass
    // even if nothing had been cleared.
    phone::UserDefaults::standard().setBool("first_run", true);
    // Nothing runs the main loop between this post and the login count, so the route has to be
    // opened within the post itself.
    kZRTokenInvalidateNotification.post({});
    EXPECT_EQ(login.size(), 1u);
    EXPECT_EQ(toastText(), "登录失效请重新登录");
    EXPECT_FALSE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_TRUE(home->cardRecords().empty());
    EXPECT_TRUE(phone::UserDefaults::standard().objectForKey("first_run").is_null());
    EXPECT_FALSE(phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath()));
    // Logging in again finds the failed check-in, still waiting for its retry.
    ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
    // The record is looked up by its id in the reopened store, so the check covers what was kept
    // in the database and not just the object still held by the test.
    auto kept = store()->objectForPrimaryKey<ZRCardResult>(failed->resultId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->uploadStatus, ZRUploadStatus::kFailed);
}

// The same logout notification is posted twice and the stored visitor token makes the difference.
// With the token, the database stays open, the day's record stays on screen and the saved login
// remains; once it is removed, all three go. Both open the login screen, and the captured list is
// not cleared in between, hence 1 and then 2.
TEST_F(HomeSessionTest, VisitorLogoutKeepsTheRecordsAccountLogoutClearsTheScreen) {
    Demo::addCheckIn("100", 0, 9, 30);
    auto& login = captureRoute<ZRRoute::Login>();
    ZRVisitorToken::store("v-1");
    showHome();
    phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
    EXPECT_EQ(login.size(), 1u);
    EXPECT_TRUE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_EQ(home->todayRecords().size(), 1u);
    EXPECT_TRUE(phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath()));
    ZRVisitorToken::remove();
    phone::UserDefaults::standard().setInteger("total_energy", 12);
    phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
    EXPECT_EQ(login.size(), 2u);
    EXPECT_FALSE(ZRDataService::sharedService().isDatabaseOpen());
    EXPECT_TRUE(home->todayRecords().empty());
    EXPECT_TRUE(phone::UserDefaults::standard().objectForKey("total_energy").is_null());
    EXPECT_FALSE(phone::ProtectedStorage::standard().read(ZRPath::currentLoginUserInfoPath()));
}

// Width alone does not settle the scale: 640 pixels wide gives 0.8 at a height of 960 but 640/750,
// about 0.853, at 1136. Nor does a larger screen always mean a larger scale, as 1536x2048 gives
// 0.8 and 1125x2436 stays at 1.
TEST_F(HomeSessionTest, ScreenScaleFromThePixelSize) {
    struct Case {
        double w, h, s;
    } cases[] = {{750, 1334, 1}, {1242, 2208, 1.1}, {1125, 2436, 1}, {640, 960, 0.8}, {640, 1136, 640.0 / 750},
                 {1536, 2048, 0.8}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ZRCalendarViewController::screenScale(phone::Size(c.w, c.h)), c.s) << c.w << "x" << c.h;
}

TEST_F(HomeSessionTest, TheSkinButtonOpensTheSkinList) {
    showHome();
    tap(centreOf(home->skinButton()));
    advance(0.6);
    ASSERT_TRUE(home->navigationController());
    EXPECT_TRUE(dynamic_cast<ZRSkinListViewController*>(home->navigationController()->topViewController()));
}

}  // namespace

namespace {

class HomeChecksTest : public HomeTest {
protected:
    size_t sent(const char* path) { return api.requestsTo(ApiDouble::userAPI(path)).size(); }
    // Waits up to 5 seconds for the count to reach n, then requires exactly n, so a duplicate
    // already sent by then fails. Counts are totals since the request log was last cleared, not
    // since the previous call.
    bool waitSent(const char* path, size_t n) {
        return phone::RunLoop::main().runUntil([&] { return sent(path) >= n; }, 5) && sent(path) == n;
    }
};

TEST_F(HomeChecksTest, StartUpChecksTheVersionAndTheTokenAndTheForegroundChecksAgain) {
    showHome();
    EXPECT_TRUE(waitSent("versionCheck.shtml", 1));
    EXPECT_TRUE(waitSent("reflushtoken.shtml", 1));
    EXPECT_EQ(api.lastRequest(ApiDouble::userAPI("versionCheck.shtml")).params["version"], ZRAppConfig::settings().buildVersion);
    // The half hour runs from the completed check: its reply must have been handled first.
    EXPECT_TRUE(phone::RunLoop::main().runUntil(
        [] { return ZRUserService::sharedService().lastTokenCheckDate().has_value(); }, 5));
    // Back in the foreground within the half hour: the version again, the token not yet.
    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillEnterForegroundNotification);
    EXPECT_TRUE(waitSent("versionCheck.shtml", 2));
    // The version request has already been seen; these 0.2 seconds leave room for an unwanted
    // token request to show up before the count is compared with 1.
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(sent("reflushtoken.shtml"), 1u);
    // Half an hour is 1800 seconds, so 1801 puts the last token check just outside the limit.
    advance(1801);
    phone::NotificationCenter::defaultCenter().post(phone::Application::kWillEnterForegroundNotification);
    EXPECT_TRUE(waitSent("reflushtoken.shtml", 2));
}

TEST_F(HomeChecksTest, AStartThatNeedsALoginChecksNoVersionTillTheLoginSucceeds) {
    // The changed profile must be stored before showHome, since the start-up decision is made
    // there. It stays incomplete for the rest of the test, so the later requests follow from the
    // login notification.
    user->iscompleteinfo = false;
    ZRDataService::sharedService().updateUser(user);
    auto& login = captureRoute<ZRRoute::Login>();
    showHome();
    EXPECT_EQ(login.size(), 1u);
    EXPECT_FALSE(ZRUserService::sharedService().shouldCheckNewVersion());
    phone::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(sent("versionCheck.shtml"), 0u);
    EXPECT_EQ(sent("reflushtoken.shtml"), 0u);
    // The login screens allow the check again before they post the login.
    ZRUserService::sharedService().setShouldCheckNewVersion(true);
    phone::NotificationCenter::defaultCenter().post(kZRLoginSucceedNotification, std::any(), phone::Json{{"isNewUser", false}});
    advance(0.3);
    EXPECT_TRUE(waitSent("versionCheck.shtml", 1));
    EXPECT_TRUE(waitSent("getRoute.shtml", 1));
}

TEST_F(HomeChecksTest, AnInvitationOpensTheInvitersProfileOrToastsTheFailure) {
    installSocialPaths(api);
    addSocialUser(api, "friend7", {{"nickName", "跑友七"}});
    auto& popups = captureRoute<ZRRoute::UserPopup>();
    showHome();
    auto& sns = ZRSNSService::sharedService();
    // The notification carries no account, so the id has to be set on the service before each
    // post.
    sns.setInvitationAccountID(std::string("friend7"));
    phone::NotificationCenter::defaultCenter().post(kZRSNSInvitationNotification);
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return !popups.empty(); }, 5));
    ASSERT_TRUE(popups[0].user);
    EXPECT_EQ(popups[0].user->nickName, "跑友七");
    EXPECT_EQ(popups[0].view, home->view().get());
    EXPECT_EQ(api.lastRequest(ApiDouble::userAPI("lookUserInfo.shtml")).params["accountId"], "friend7");

    // Unknown account: no popup; a failed request: its message.
    sns.setInvitationAccountID(std::string("nobody"));
    phone::NotificationCenter::defaultCenter().post(kZRSNSInvitationNotification);
    // Waits for the second lookup to be sent, then a little longer for its reply to be handled, so
    // that a popup opened by mistake would be counted.
    phone::RunLoop::main().runUntil([&] { return api.requestsTo(ApiDouble::userAPI("lookUserInfo.shtml")).size() == 2; }, 5);
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(popups.size(), 1u);
    api.failWithServerError(ApiDouble::userAPI("lookUserInfo.shtml"));
    sns.setInvitationAccountID(std::string("other8"));
    phone::NotificationCenter::defaultCenter().post(kZRSNSInvitationNotification);
    // toastText runs the pending main queue work on each poll, which is what lets a toast queued
    // there appear.
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return !toastText().empty(); }, 5));
    EXPECT_EQ(popups.size(), 1u);
}

}  // namespace

namespace {

class HomeUpgradeTest : public HomeTest {
protected:
    // Counts just the upgrade pagers, as the shared queue can hold other popups too; a failed cast
    // adds 0.
    size_t pagersQueued() {
        size_t n = 0;
        for (const auto& p : ZRPopupQueue::sharedQueue().queue()) n += dynamic_cast<ZRUpgradeTipsView*>(p.get()) != nullptr;
        return n;
    }
};

TEST_F(HomeUpgradeTest, TheIntroductionShowsOncePerVersionAndNeverToANewAccount) {
    auto& defaults = phone::UserDefaults::standard();
    // The fixture stores the current version under this key to keep the introduction away, so it
    // is removed to bring it back.
    defaults.removeObjectForKey(ZRUpgradeTipsView::kVersionKey);
    showHome();
    advance(0.5);
    ASSERT_EQ(pagersQueued(), 1u);
    // Relies on the pager being at the head of the queue.
    auto pager = std::dynamic_pointer_cast<ZRUpgradeTipsView>(ZRPopupQueue::sharedQueue().queue()[0]);
    pager->hide();
    advance(1);
    EXPECT_EQ(defaults.stringForKey(ZRUpgradeTipsView::kVersionKey), ZRAppConfig::settings().shortVersion);
    showHome();  // a later start of the same version
    advance(0.5);
    EXPECT_EQ(pagersQueued(), 0u);

    defaults.removeObjectForKey(ZRUpgradeTipsView::kVersionKey);
    phone::NotificationCenter::defaultCenter().post(kZRLoginSucceedNotification, std::any(), phone::Json{{"isNewUser", true}});
    advance(0.5);
    EXPECT_EQ(pagersQueued(), 0u);  // a new account starts on this version
    // Cleared again so that whatever the new account's login left under the key cannot suppress
    // the pager for the returning one.
    defaults.removeObjectForKey(ZRUpgradeTipsView::kVersionKey);
    phone::NotificationCenter::defaultCenter().post(kZRLoginSucceedNotification, std::any(), phone::Json{{"isNewUser", false}});
    advance(0.5);
    EXPECT_EQ(pagersQueued(), 1u);  // a returning one sees what is new
}

}  // namespace
