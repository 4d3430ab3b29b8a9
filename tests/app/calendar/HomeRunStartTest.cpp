// What the home screen opens by itself: the run (a first outdoor run asks for the location
// before the run screen), the question to resume an unfinished run, and the statistics screen.
#include <gtest/gtest.h>

#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRStatsNotifications.h"
#include "phone/sensors/LocationManager.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;

namespace {

class HomeRunStartTest : public HomeTest {
protected:
    void TearDown() override {
        phone::LocationFeed::shared().reset();
        HomeTest::TearDown();
    }
    ZRRunningViewController2* runScreen() const {
        auto* nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
        return nav ? dynamic_cast<ZRRunningViewController2*>(nav->topViewController()) : nullptr;
    }
};

TEST_F(HomeRunStartTest, AnUndecidedLocationIsAskedFirstAndOnlyAnAllowedOneOpensTheRun) {
    using S = phone::AuthorizationStatus;
    const struct {
        S answer;
        bool opens;
    } answers[] = {{S::AuthorizedWhenInUse, true}, {S::Denied, false}, {S::Restricted, false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(int(a.answer));
        auto& feed = phone::LocationFeed::shared();
        feed.reset();
        feed.setAuthorizationStatus(S::NotDetermined);
        feed.setAuthorizationAnswer(a.answer);
        showHome();
        phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
        // Asked, and nothing opens before the answer.
        EXPECT_TRUE(home->isAskingForLocation());
        EXPECT_FALSE(home->presentedViewController());
        advance(1);
        EXPECT_EQ(phone::LocationManager::authorizationStatus(), a.answer);
        EXPECT_FALSE(home->isAskingForLocation());
        EXPECT_EQ(runScreen() != nullptr, a.opens);
        if (a.opens) {
            home->dismissViewControllerAnimated(false);
            advance(1);
        }
        // A refusal is silent: no alert, no toast.
        EXPECT_EQ(window->subviews().size(), 1u);
    }
}

TEST_F(HomeRunStartTest, ADecidedLocationOpensTheRunAtOnce) {
    showHome();
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    EXPECT_FALSE(home->isAskingForLocation());
    advance(1);
    EXPECT_TRUE(runScreen());
    home->dismissViewControllerAnimated(false);
    advance(1);
}

TEST_F(HomeRunStartTest, TheResumeQuestionShowsItsWholeText) {
    auto temp = std::make_shared<ZRRunningResult>();
    temp->resultId = "unfinished";
    temp->isTempResult = true;
    temp->distance = 1.2;
    ZRRunService::sharedService().addTempRunningResultToDB(temp);
    showHome();
    ZRAlertView* alert = nullptr;
    for (const auto& v : window->subviews())
        if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) alert = a;
    ASSERT_TRUE(alert);
    const phone::Label& label = *alert->messageLabel();
    EXPECT_EQ(label.text(), "有尚未结束的跑步，是否继续该次跑步?");
    // Laid out with the label's own font and wrapping, every line fits in its frame.
    const phone::Size needed = label.sizeThatFits({label.frame().width(), 9999});
    EXPECT_LE(needed.height, label.frame().height());
    EXPECT_LE(needed.width, label.frame().width());
    alert->confirm();
    advance(1);
}

TEST_F(HomeRunStartTest, TheStatisticsNotificationPushesTheStatisticsOnTheWeightTab) {
    showHome();
    phone::NotificationCenter::defaultCenter().post(kZRGoToStatisticalPageNotification);
    advance(1);
    auto* stats = dynamic_cast<ZRCardStatisticalViewController*>(home->navigationController()->topViewController());
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->defaultSelectStatisticalType(), 3);
}

}  // namespace
