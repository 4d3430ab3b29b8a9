#pragma once
// The run screens' fixture: a logged-in user with the run records, a key window with a plain
// home screen, the location feed, the voice, the analytics log and the run settings afresh, and
// the outdoor run screen presented the way the home screen does it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRMaMapRecord.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Running/ZRRunningViewController2.h"
#include "phone/media/AudioSession.h"
#include "phone/sensors/LocationManager.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/ui/Button.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/app/Services/BodyFixture.h"

namespace zrtest {

using Clips = std::vector<std::string>;

class RunScreenTest : public zestrel::testing::BodyTest {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        BodyTest::SetUp();
        phone::UiState::shared().reset();
        phone::LocationFeed::shared().reset();
        phone::AudioSession::sharedInstance().reset();
        ZRMaMapRecord::resetProcessState();
        ZRRunConfigService::resetSharedService();
        phone::AnalyticsClient::shared().reset();
        phone::AnalyticsClient::shared().setLogPath(root + "/analytics-events.log");
        phone::AnalyticsClient::shared().start({});
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        host = std::make_shared<phone::ViewController>();
        window->setRootViewController(host);
        auto& nc = phone::NotificationCenter::defaultCenter();
        tokens.push_back(nc.addObserver(ZRRunningViewController2::kDidDismissNotification.name(),
                                        [this](const phone::Notification&) { ++dismissed; }));
        tokens.push_back(nc.addObserver(ZRRunService::kDidChangeNotification.name(),
                                        [this](const phone::Notification&) { ++runsChanged; }));
    }
    void TearDown() override {
        screen.reset();
        host.reset();
        window.reset();
        ZRRunAVAudioPlayer::sharedAudioPlayer().stopAllPlay();
        phone::LocationFeed::shared().reset();
        phone::UiState::shared().reset();
        ZRRunConfigService::resetSharedService();
        phone::AudioSession::sharedInstance().reset();
        phone::AnalyticsClient::shared().reset();
        BodyTest::TearDown();
    }

    // The home screen's way in: the run screen as the root of a new navigation controller.
    void present(std::shared_ptr<ZRRunningResult> resume = nullptr) {
        screen = std::make_shared<ZRRunningViewController2>();
        screen->tempRunningResult = std::move(resume);
        nav = std::make_shared<ZRNavigationController>(screen);
        host->presentViewController(nav, false);
        advance(0);
    }
    static void advance(double seconds) { zestrel::testing::advanceUI(seconds); }
    // Through the countdown to the started run.
    // Through the countdown, to within 0.05 s after the run's start.
    void countDown() {
        advance(ZRRunningViewController2::kCountdownDelay);
        for (int i = 0; i < 200 && !screen->runningTimer(); ++i) advance(0.05);
        ASSERT_TRUE(screen->runningTimer());
    }
    void tap(phone::Button& b) { b.sendActionsForControlEvents(phone::ControlEventTouchUpInside); }
    const Clips& said() { return ZRRunAVAudioPlayer::sharedAudioPlayer().lastAnnouncement(); }
    // A kept point `east` metres along the line, handed straight to the screen.
    void pointAt(double east, double t) {
        auto p = std::make_shared<ZRLocation>(fixAt(east, t));
        screen->updateGPSData(p);
    }
    std::shared_ptr<ZRRunningResult> storedRun(const std::string& id) {
        return store()->objects<ZRRunningResult>().where("resultId == %@", id).first();
    }
    size_t storedPoints(const std::string& id) {
        return store()->objects<ZRRunningGPSInfo>().where("resultId == %@", id).count();
    }

    std::shared_ptr<phone::Window> window;
    std::shared_ptr<phone::ViewController> host;
    std::shared_ptr<ZRRunningViewController2> screen;
    std::shared_ptr<ZRNavigationController> nav;
    int dismissed = 0, runsChanged = 0;
};

}  // namespace zrtest
