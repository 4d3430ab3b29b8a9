/*
 * Drives the two-page upgrade pager through the popup queue on a test window, and checks when it
 * is due, how it is laid out and the ways it closes. The fixture queues a pager and steps the
 * clock past its fade; the tests then touch the window or move the scroll offset, and read the
 * result from the window, the user defaults and the notifications. Closing is judged by two things
 * together: the pager has left the window, and the current short version is stored under
 * kVersionKey, which needToShow() compares on the next start. Settings, defaults, popup queue and
 * notification centre are shared objects, so what one step leaves in them is what the next one
 * meets.
 */
#include <gtest/gtest.h>

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/account/ZRUpgradeContentView1.h"
#include "app/account/ZRUpgradeContentView2.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarRecordBaseView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {
class UpgradeTipsTest : public zestrel::testing::ShellTest {
protected:
    // The settings are process-wide and the first test raises shortVersion to 2.7.0, so they go
    // back to the defaults before the base class clears up.
    void TearDown() override {
        ZRAppConfig::setSettings(ZRAppSettings());
        ShellTest::TearDown();
    }
    // The first advance gives the queue a turn to put the pager up, the second lets the fade-in
    // end. The caller's pointer keeps the pager alive, so it can still be questioned after it has
    // left the window.
    std::shared_ptr<ZRUpgradeTipsView> showPager() {
        auto pager = std::make_shared<ZRUpgradeTipsView>();
        ZRPopupQueue::sharedQueue().addView(pager);
        advance(0);
        advance(ZRUpgradeTipsView::kFadeSeconds);
        return pager;
    }
    bool onWindow(const phone::View& v) const { return v.window() == window.get(); }
    // Looks at the window's direct subviews and returns the first alert, or null if none is up.
    // The pointer does not own the alert.
    ZRAlertView* shownAlert() const {
        for (const auto& v : window->subviews())
            if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) return a;
        return nullptr;
    }
    // A slow horizontal drag (no flick), then time for the snap or bounce to end.
    void dragLeft(double points) {
        const phone::Point from(300, 120);
        window->touchDown(0, from);
        // Twenty moves of 0.05 s make a one-second drag: 120 points go by in steps of 6.
        for (int i = 1; i <= 20; ++i) {
            advance(0.05);
            window->touchMove(0, phone::Point(from.x - points * i / 20, from.y));
        }
        // Holding still before the lift takes the speed out of the stroke, so the distance alone
        // decides what follows.
        advance(0.3);
        window->touchUp(0, phone::Point(from.x - points, from.y));
        advance(0.5);
        // A pager that closes at the end of the bounce still has to fade, so this wait covers the
        // fade as well.
        advance(ZRUpgradeTipsView::kFadeSeconds + 0.1);
    }
    // Empty when nothing is stored, which never equals a version string, so the comparisons below
    // also fail on a missing entry.
    static std::optional<std::string> storedVersion() {
        return phone::UserDefaults::standard().stringForKey(ZRUpgradeTipsView::kVersionKey);
    }
};
}  // namespace

TEST_F(UpgradeTipsTest, ShowsOncePerShortVersionAndNotWhileOneIsUp) {
    auto& d = phone::UserDefaults::standard();
    EXPECT_TRUE(ZRUpgradeTipsView::needToShow());  // nothing stored
    d.setString(ZRUpgradeTipsView::kVersionKey, "2.5.1");
    EXPECT_TRUE(ZRUpgradeTipsView::needToShow());

    auto pager = showPager();
    EXPECT_TRUE(onWindow(*pager));
    EXPECT_EQ(pager->tag(), 99999);
    EXPECT_FALSE(ZRUpgradeTipsView::needToShow());  // one is up
    EXPECT_EQ(pager->priority(), 4u);

    pager->hide();
    advance(ZRUpgradeTipsView::kFadeSeconds + 0.05);
    EXPECT_FALSE(onWindow(*pager));
    EXPECT_EQ(storedVersion(), ZRAppConfig::settings().shortVersion);
    EXPECT_FALSE(ZRUpgradeTipsView::needToShow());

    // The stored version is now the older one, as after an update of the app, so the tips are due
    // again.
    ZRAppSettings next = ZRAppConfig::settings();
    next.shortVersion = "2.7.0";
    ZRAppConfig::setSettings(next);
    EXPECT_TRUE(ZRUpgradeTipsView::needToShow());
}

TEST_F(UpgradeTipsTest, PagesAndDotsFollowTheLayout) {
    auto pager = showPager();
    const double w = pager->bounds().width(), h = pager->bounds().height();
    // The pages stand side by side, one window width each: with w = 375 their centres are at 187.5
    // and 562.5.
    EXPECT_EQ(pager->scrollView()->contentSize(), phone::Size(2 * w, h));
    EXPECT_EQ(pager->page1()->center(), phone::Point(w / 2, h / 2));
    EXPECT_EQ(pager->page2()->center(), phone::Point(w * 1.5, h / 2));
    EXPECT_EQ(pager->page1()->titleLabel()->text(), "在家也来跑个步!");
    EXPECT_EQ(pager->page2()->desLabel()->text(), "新增周历模式");
    EXPECT_EQ(pager->page2()->button()->currentTitle(), "马上尝鲜周历");
    // The dots lie behind the scroll view, 30 points below the cards.
    EXPECT_EQ(pager->subviews().front().get(), pager->indicatorView());
    EXPECT_DOUBLE_EQ(pager->indicatorView()->frame().minY(), pager->page1()->frame().maxY() + 30);

    // Three quarters of the way across, the current page is still 0, and currentPersent is the
    // part left to go, 1 - 0.75 = 0.25, not the part scrolled. The page becomes 1 on arrival at w.
    pager->scrollView()->setContentOffset(phone::Point(w * 0.75, 0));
    EXPECT_EQ(pager->indicatorView()->currentPage(), 0);
    EXPECT_NEAR(pager->indicatorView()->currentPersent(), 0.25, 1e-6);
    pager->scrollView()->setContentOffset(phone::Point(w, 0));
    EXPECT_EQ(pager->indicatorView()->currentPage(), 1);
    // Standing on the last page does not ask for closing; that takes a pull past its edge.
    EXPECT_FALSE(pager->shouldHide());
}

TEST_F(UpgradeTipsTest, ATapOnTheCardOrTheDimmedAreaClosesAndTheNextPopupFollows) {
    for (phone::Point where : {phone::Point(187, 333), phone::Point(10, 10)}) {
        // The round before stored the version; without this the check after the tap would pass on
        // that old entry.
        phone::UserDefaults::standard().removeObjectForKey(ZRUpgradeTipsView::kVersionKey);
        auto pager = showPager();
        auto alert = std::make_shared<ZRAlertView>("下一个", "好", std::nullopt);
        ZRPopupQueue::sharedQueue().addView(alert);
        advance(0);
        EXPECT_EQ(shownAlert(), nullptr);  // waits behind the pager
        tap(where);
        advance(ZRUpgradeTipsView::kFadeSeconds + 0.05);
        EXPECT_FALSE(onWindow(*pager)) << where.x;
        EXPECT_EQ(storedVersion(), ZRAppConfig::settings().shortVersion);
        EXPECT_EQ(shownAlert(), alert.get());
        // The alert must leave the queue before the next round, or the next pager would wait
        // behind it.
        alert->dismiss();
        advance(1);
    }
}

// The scroll view follows a finger at half its distance beyond the edge, so drags of 60 and 120
// points pull 30 and 60 points, one on either side of the limit of 40.
TEST_F(UpgradeTipsTest, PullingTheLastPageMoreThanFortyPointsClosesWhenTheBounceEnds) {
    auto pager = showPager();
    pager->scrollView()->setContentOffset(phone::Point(pager->bounds().width(), 0));
    dragLeft(60);  // 30 points past the edge: only bounces
    EXPECT_TRUE(onWindow(*pager));
    EXPECT_FALSE(pager->shouldHide());
    EXPECT_DOUBLE_EQ(pager->scrollView()->contentOffset().x, pager->bounds().width());
    dragLeft(120);  // 60 points past the edge
    EXPECT_TRUE(pager->shouldHide());
    EXPECT_FALSE(onWindow(*pager));
    EXPECT_EQ(storedVersion(), ZRAppConfig::settings().shortVersion);
}

TEST_F(UpgradeTipsTest, WeekButtonSwitchesTheModeClosesAndLeadsToOneHint) {
    auto& d = phone::UserDefaults::standard();
    int modeChanges = 0;
    // The fixture object serves as the observer key, which removeObserver(this) takes at the end.
    phone::NotificationCenter::defaultCenter().addObserver(
        kZRCalendarModeChangeNotification.name(), [&](const phone::Notification&) { ++modeChanges; }, nullptr, this);
    auto pager = showPager();
    pager->scrollView()->setContentOffset(phone::Point(pager->bounds().width(), 0));
    advance(0);
    const phone::View& button = *pager->page2()->button();
    // Converting to nullptr gives window coordinates, which tap() expects; page 2 has been
    // scrolled into view by then.
    const phone::Rect r = button.convertRectToView(button.bounds(), nullptr);
    tap(phone::Point(r.midX(), r.midY()));  // the button's, not the pager's tap
    EXPECT_EQ(d.integerForKey("ZRCalendarMode"), 1);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_TRUE(d.boolForKey("ZRWeekModeSettingTipsKey"));
    advance(ZRUpgradeTipsView::kFadeSeconds + 0.05);
    EXPECT_FALSE(onWindow(*pager));

    ZRAlertView* hint = shownAlert();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->messageLabel()->text(), "在设置里可以设置周历/日历模式");
    // A popup stays in the queue while it is on screen, so one entry means the hint alone: the
    // pager is out and no second hint waits.
    EXPECT_EQ(ZRPopupQueue::sharedQueue().queue().size(), 1u);
    // Confirming takes the mode back from 1 to 0 and announces it again, hence the second
    // notification.
    hint->confirm();  // "切换月历"
    EXPECT_EQ(d.integerForKey("ZRCalendarMode"), 0);
    EXPECT_EQ(modeChanges, 2);
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(UpgradeTipsTest, NoSecondHintWhenTheHomeScreenGaveItAlready) {
    // The home screen answers the mode change with its own hint and sets the key.
    phone::NotificationCenter::defaultCenter().addObserver(kZRCalendarModeChangeNotification.name(), [](const phone::Notification&) {
        phone::UserDefaults::standard().setBool("ZRWeekModeSettingTipsKey", true);
    }, nullptr, this);
    auto pager = showPager();
    // Called directly, so page 2 need not be scrolled into view. The key set by the observer above
    // is what keeps the hint away; in the test before, nobody sets it early and the hint follows.
    pager->page2()->buttonClick();
    advance(ZRUpgradeTipsView::kFadeSeconds + 0.05);
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
    EXPECT_EQ(shownAlert(), nullptr);
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}
