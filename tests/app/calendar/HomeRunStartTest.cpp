// What the home screen opens by itself: the run (a first outdoor run asks for the location
// before the run screen), the question to resume an unfinished run, and the statistics screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZRCardEnergyView.h"
#include "app/stats/ZREnergyLabel.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRStatsNotifications.h"
#include "phone/sensors/GpxTrack.h"
#include "phone/ui/Application.h"
#include "phone/sensors/LocationManager.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;

namespace {

class HomeRunStartTest : public HomeTest {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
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

// A run's energy arrives while its screens are up: the home screen holds its popup back, shows
// it, with the lines the server's reply gave the run, once the result screen has closed, and
// counts the run for the feedback prompt when it goes.
TEST_F(HomeRunStartTest, ARunsEnergyShowsWhenItsResultScreenCloses) {
    auto& defaults = phone::UserDefaults::standard();
    auto energyPopups = [] {
        std::vector<ZRCardEnergyView*> out;
        for (const auto& p : ZRPopupQueue::sharedQueue().queue())
            if (auto* e = dynamic_cast<ZRCardEnergyView*>(p.get())) out.push_back(e);
        return out;
    };
    phone::Application::shared().becomeActive();
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    phone::LocationFeed::shared().replay(track, 4);
    showHome();
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    advance(1);
    ZRRunningViewController2* run = runScreen();
    ASSERT_TRUE(run);
    advance(70);  // the countdown and a few hundred metres
    run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    zrtest::alertsOn(*window).back()->confirm();
    advance(1);
    auto* nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(nav);
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
    ASSERT_TRUE(result);
    // The upload's reply brings the energy; nothing shows over the result screen.
    ASSERT_TRUE(waitFor([&] { return result->runningAchievement() != nullptr; }));
    const auto achievement = result->runningAchievement();
    EXPECT_EQ(achievement->newEnergy, 10);
    ASSERT_TRUE(result->result());
    const double km = result->result()->distance;
    advance(0.5);
    EXPECT_TRUE(energyPopups().empty());
    EXPECT_EQ(defaults.integerForKey(ZRUserService::kLastFeedbackOverRunTimeKey), 0);

    result->back();
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    auto popups = energyPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->achievement(), achievement);
    EXPECT_TRUE(popups[0]->superview());  // on screen, not only queued
    // Under its headline, the lines the server judged the run by, each with its mark.
    char done[64];
    std::snprintf(done, sizeof done, "完成了%.2f公里", km);
    const auto& lines = popups[0]->lineViews();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->text(), done);
    EXPECT_TRUE(lines[0]->achieved());
    EXPECT_EQ(lines[1]->text(), "跑步距离超过5公里");
    EXPECT_FALSE(lines[1]->achieved()) << "a run of " << km << " km";
    EXPECT_GT(lines[0]->frame().minY(), popups[0]->titleLabel()->frame().maxY());
    popups[0]->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    advance(1);
    EXPECT_TRUE(energyPopups().empty());
    EXPECT_EQ(defaults.integerForKey(ZRUserService::kLastFeedbackOverRunTimeKey), 1);

    // A run too short to keep closes its screen with nothing to hand on: the run is counted at once.
    phone::LocationFeed::shared().reset();
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
    advance(1);
    run = runScreen();
    ASSERT_TRUE(run);
    advance(8);
    run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    zrtest::alertsOn(*window).back()->confirm();
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(energyPopups().empty());
    EXPECT_EQ(defaults.integerForKey(ZRUserService::kLastFeedbackOverRunTimeKey), 2);
    advance(3);  // the toast goes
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
