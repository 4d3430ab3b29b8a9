#pragma once
// The result screens' fixture: a logged-in user with the run records, a fresh UI on the virtual
// clock with a visible key window whose root screen presents what the test opens, the sharing
// kit and the album reset, and runs made from fixes through the run's own bookkeeping.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Running/ZRRunResultDemoData.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/media/MuteSwitch.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/UiState.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/app/Services/BodyFixture.h"

namespace zrtest {

class RunResultTest : public zestrel::testing::BodyTest {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        BodyTest::SetUp();
        phone::UiState::shared().reset();
        ZRPopupQueue::sharedQueue().reset();
        phone::ShareKit::shared().reset();
        phone::PhotoLibrary::shared().reset();
        phone::MuteSwitch::shared().reset();
        // The shared toast keeps its last text (its label is made on its first show).
        zestrel::testing::forgetToastText();
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        host = std::make_shared<phone::ViewController>();
        window->setRootViewController(host);
    }
    void TearDown() override {
        host.reset();
        window.reset();
        ZRPopupQueue::sharedQueue().reset();
        phone::UiState::shared().reset();
        phone::ShareKit::shared().reset();
        phone::PhotoLibrary::shared().reset();
        phone::MuteSwitch::shared().reset();
        BodyTest::TearDown();
    }
    static void advance(double seconds) { zestrel::testing::advanceUI(seconds); }
    void tapAt(phone::Point p) { zestrel::testing::tapWindow(*window, p); }
    void tapView(const phone::View& v) { zestrel::testing::tapWindow(*window, v); }
    static std::string toast() {
        return zestrel::testing::lastToastText();
    }

    // A run east along fixAt(): one fix every `step` metres at 3 m/s.
    static std::vector<phone::Location> eastFixes(double metres, double step = 10) {
        std::vector<phone::Location> out;
        for (double m = 0; m <= metres; m += step) out.push_back(fixAt(m, m / 3));
        return out;
    }
    static std::shared_ptr<ZRRunningResult> runOf(double metres, const std::string& id = "run-east") {
        return ZRRunResultDemoData::resultFromFixes(eastFixes(metres), id);
    }
    // Stored as the end of a run stores it (card, samples, first upload).
    std::shared_ptr<ZRRunningResult> storeRun(const std::shared_ptr<ZRRunningResult>& run) {
        ZRRunService::sharedService().addRunningResult(run);
        advance(0);
        return run;
    }

    std::shared_ptr<phone::Window> window;
    std::shared_ptr<phone::ViewController> host;
};

}  // namespace zrtest
