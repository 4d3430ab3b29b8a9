// The "more" menu of the home screen.
#include <gtest/gtest.h>

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/Services/ZRUserService.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/account/ZRWechatAlertView.h"
#include "app/calendar/ZRCalendarMoreViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/Records/ZRUnreadMessage.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "phone/services/Pasteboard.h"
#include "phone/ui/Application.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/app/calendar/HomeFixture.h"
#if ZESTREL_API_DEBUG_SCREENS
#include "app/Shell/APIDebug/ZRAPIDebugViewController.h"
#endif

using namespace zestrel::testing;

namespace {

// The helpers go through the stored data and real touches, so the tests cover the whole way from a
// saved message or a tap to what the menu shows.
class MoreMenuTest : public HomeTest {
protected:
    // The record is stored before the notification is posted, because a listener that reads the
    // store when notified must find the new count. A failed assert leaves only this helper:
    // nothing is posted and the calling test runs on with the failure recorded.
    void setUnread(const std::string& type, int64_t count) {
        auto m = std::make_shared<ZRUnreadMessage>();
        m->type = type;
        m->count = count;
        ASSERT_TRUE(ZRDataService::sharedService().addObject(m));
        phone::NotificationCenter::defaultCenter().post(ZRSNSService::kNewMessageNotification);
    }
    // Returns null when nothing is presented or another screen is on top of the presented stack,
    // so callers assert the result before using it. Each call shows the home screen again first.
    ZRCalendarMoreViewController* openMenu() {
        showHome();
        tap(centreOf(home->moreButton()));
        // The presentation needs time to run before presentedViewController is read.
        advance(1);
        auto* nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
        return nav ? dynamic_cast<ZRCalendarMoreViewController*>(nav->topViewController()) : nullptr;
    }
};

// Covers both ways a count reaches a badge: "like" is stored before the menu opens, "follow"
// arrives while it is open and must show without reopening. 999 is the last count shown in full;
// 1000 turns into "999+".
TEST_F(MoreMenuTest, BadgesShowTheUnreadCountsAndFollowNewMessages) {
    setUnread("like", 999);
    auto* menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(home->unreadDot().isHidden());
    // The indexes into buttons() are the same as the tags in the table of the next test: 3 for
    // likes, 4 for friends.
    auto& likes = *menu->buttons()[3];
    auto& friends = *menu->buttons()[4];
    EXPECT_EQ(likes.badge().text(), "999");
    EXPECT_TRUE(friends.badge().isHidden());
    setUnread("follow", 1000);
    EXPECT_EQ(friends.badge().text(), "999+");
    // The longer text must keep the badge at least 20 points wide with its right edge exactly on
    // the button's right edge.
    EXPECT_GE(friends.badge().frame().width(), 20);
    EXPECT_EQ(friends.badge().frame().maxX(), friends.bounds().width());
    // Zero hides the badge instead of showing "0".
    friends.setBadgeValue(0);
    EXPECT_TRUE(friends.badge().isHidden());
}

// Each round opens the menu, taps one button, checks the pushed screen's type and both stacks,
// then dismisses everything so that the next round starts from an uncovered home screen.
TEST_F(MoreMenuTest, EachButtonPushesItsScreenOnTheMenusOwnStackAndMessagesResetTheLikeCounter) {
    setUnread("like", 5);
    using Is = bool (*)(phone::ViewController*);
    // Each row pairs a button index with a type check. The lambdas capture nothing, so they
    // convert to the plain function pointer Is and fit in one array.
    const struct {
        int tag;
        Is is;
    } buttons[] = {
        {0, [](phone::ViewController* v) { return dynamic_cast<ZRTimeLineViewController*>(v) != nullptr; }},
        {1, [](phone::ViewController* v) { return dynamic_cast<ZRRunRecordViewController*>(v) != nullptr; }},
        {2, [](phone::ViewController* v) { return dynamic_cast<ZRSettingViewController*>(v) != nullptr; }},
        {3, [](phone::ViewController* v) { return dynamic_cast<ZRGainPraiseVC*>(v) != nullptr; }},
        {4, [](phone::ViewController* v) { return dynamic_cast<ZRFriendsVC*>(v) != nullptr; }},
        {5, [](phone::ViewController* v) { return dynamic_cast<ZRRankingListVC*>(v) != nullptr; }},
    };
    for (const auto& b : buttons) {
        auto* menu = openMenu();
        ASSERT_TRUE(menu) << b.tag;
        // The menu sits in a navigation controller of its own, which is where the tapped screen
        // has to land.
        auto* menuNav = menu->navigationController();
        ASSERT_TRUE(menuNav);
        tap(centreOf(menu->buttons()[size_t(b.tag)]->button()));
        advance(1);
        // On top of the menu, where the user sees it; the home screen's stack is left alone.
        EXPECT_TRUE(b.is(menuNav->topViewController())) << b.tag;
        // Two controllers are the menu and the pushed screen. The home stack must still hold one,
        // or the screen would have been pushed underneath the menu.
        EXPECT_EQ(menuNav->viewControllers().size(), 2u) << b.tag;
        EXPECT_EQ(home->navigationController()->viewControllers().size(), 1u) << b.tag;
        // Only this button is checked for resetting a counter. The five likes are the only unread
        // messages stored here, so the home screen's dot must go together with the badge.
        if (b.tag == 3) {
            EXPECT_EQ(ZRSNSService::sharedService().unreadMessagCounteWithType("like"), 0);
            EXPECT_TRUE(menu->buttons()[3]->badge().isHidden());
            EXPECT_TRUE(home->unreadDot().isHidden());
        }
        // The next openMenu taps the home screen's button, so the menu must be gone first; the
        // assert ends the test if it is not.
        home->dismissViewControllerAnimated(false);
        advance(1);
        ASSERT_FALSE(home->presentedViewController()) << b.tag;
    }
    errors.clear();  // the social screens' requests have no server paths here
}

// Calls the click handlers directly, then checks their effects: the pasteboard, the closed menu,
// the alert and the opened address.
TEST_F(MoreMenuTest, WechatCopiesTheAccountAndATapOutsideCloses) {
    auto* menu = openMenu();
    ASSERT_TRUE(menu);
    menu->weixinButtonClick();
    EXPECT_EQ(phone::Pasteboard::general().string(), ZRAppConfig::settings().wechatAccountName);
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    // The WeChat alert tells the account was copied; a tap outside it only closes it.
    auto wechatAlert = [this]() -> ZRWechatAlertView* {
        // The alert is looked up among the window's own subviews, since it must still be there
        // after the menu has closed.
        for (const auto& v : window->subviews())
            if (auto* a = dynamic_cast<ZRWechatAlertView*>(v.get())) return a;
        return nullptr;
    };
    ASSERT_TRUE(wechatAlert());
    // This point near the top left lies outside the alert, and further down it serves as the point
    // outside the menu.
    tap(phone::Point(20, 60));
    advance(1);
    EXPECT_FALSE(wechatAlert());
    // The first menu was dismissed by the copy, so the pointer is taken anew from a reopened one.
    menu = openMenu();
    ASSERT_TRUE(menu);
    menu->likeButtonClick();
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), ZRAppConfig::settings().appReviewURL);
    tap(phone::Point(20, 60));
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
}

}  // namespace

// The visitor token is stored before the home screen appears. The tap on the more button must then
// bring up the login prompt and no menu, and confirming the prompt must post the logout exactly
// once.
TEST_F(MoreMenuTest, AVisitorIsAskedToLogInInsteadAndTheLoginBlockPostsTheLogout) {
    ZRVisitorToken::store("v-1");
    int logouts = 0;
    // The observer captures the local counter by reference, so it has to be removed before the
    // test returns.
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        kZRLogoutNotification, [&](const phone::Notification&) { ++logouts; });
    showHome();
    tap(centreOf(home->moreButton()));
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    ZRLogingAlterView* prompt = nullptr;
    for (auto& v : phone::Application::shared().keyWindow()->subviews())
        if (auto* p = dynamic_cast<ZRLogingAlterView*>(v.get())) prompt = p;
    ASSERT_TRUE(prompt);
    tap(centreOf(*prompt->confirmButton()));
    advance(1);
    EXPECT_EQ(logouts, 1);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    // Undoes the store at the top, so the visitor state does not outlast the test.
    ZRVisitorToken::remove();
}

namespace {

// Adds the long press and the action sheet to the menu helpers. Both build variants below use the
// same gesture, one expecting the sheet and the other its absence.
class DeveloperMenuTest : public MoreMenuTest {
protected:
    // Null means that no sheet is on the window, which the tests also use as a result to check.
    ZRActionSheet* sheet() const {
        for (const auto& v : window->subviews())
            if (auto* s = dynamic_cast<ZRActionSheet*>(v.get())) return s;
        return nullptr;
    }
    // The finger stays down for 0.6 seconds so that the touch counts as a long press and not as
    // the tap that opens the more menu. The second wait gives the sheet time to appear.
    void longPressMore() {
        const phone::Point p = centreOf(home->moreButton());
        window->touchDown(0, p);
        advance(0.6);
        window->touchUp(0, p);
        advance(0.5);
    }
    // Finds the row by its visible text through a two-line script: the title "API Debug" gives a
    // tap on "API Debug" and then a wait of 0.5. The title is put between quotes as it is, so it
    // must not contain a quote itself.
    void tapRow(const std::string& title) {
        phone::ScenarioRunner runner;
        auto result = runner.runScript("tap \"" + title + "\"\nwait 0.5\n");
        ASSERT_TRUE(result.passed) << result.describe();
    }
};

#if ZESTREL_API_DEBUG_SCREENS
TEST_F(DeveloperMenuTest, ALongPressOnMoreOpensTheDeveloperMenuAndEachRowDoesItsWork) {
    auto& defaults = phone::UserDefaults::standard();
    // A known id for the alert to show further down.
    defaults.setString(ZRUserService::kRegIdKey, "reg-42");
    // The upload row at the end needs a stored run to send.
    ZRCalendarDemoData::addRun(0, 7, 3.2, false);
    showHome();
    longPressMore();
    ASSERT_TRUE(sheet());
    EXPECT_FALSE(home->presentedViewController());  // not the more menu of a tap
    std::vector<std::string> titles;
    // The whole list is compared, so a row that is added, renamed or moved fails here. The first
    // title carries the state of the switch, 关 for off and 开 for on, which is why the second tap
    // below looks for another text.
    for (const auto& a : sheet()->actions()) titles.push_back(a->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"测试环境: 关", "JPush RegId", "API Debug", "上传最新跑步"}));

    tapRow("测试环境: 关");
    EXPECT_TRUE(defaults.boolForKey(ZRCalendarViewController::kTestEnvironmentKey));
    longPressMore();
    tapRow("测试环境: 开");
    EXPECT_FALSE(defaults.boolForKey(ZRCalendarViewController::kTestEnvironmentKey));

    longPressMore();
    tapRow("JPush RegId");
    ZRAlertView* alert = nullptr;
    for (const auto& v : window->subviews())
        if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) alert = a;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), "reg-42");
    // Closes the alert by its button; tapRow works on any visible text, not just on rows of the
    // sheet.
    tapRow("我知道了");

    longPressMore();
    tapRow("API Debug");
    advance(0.5);
    // The debug screen is presented from the window's root controller, inside a navigation
    // controller, so it is looked up and dismissed there.
    auto* nav = dynamic_cast<phone::NavigationController*>(window->rootViewController()->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<ZRAPIDebugViewController*>(nav->topViewController()));
    window->rootViewController()->dismissViewControllerAnimated(false);
    advance(0.5);

    longPressMore();
    tapRow("上传最新跑步");
    // The request goes out asynchronously, so the run loop turns until it arrives, for at most 5
    // seconds.
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] { return !api.requestsTo(ApiDouble::api("card/result/run")).empty(); }, 5));
}
#else
// The same long press that opens the sheet in the other build must leave the window without one.
TEST_F(DeveloperMenuTest, AReleaseBuildHasNoWayToTheDeveloperMenu) {
    showHome();
    longPressMore();
    EXPECT_FALSE(sheet());
}
#endif

}  // namespace
