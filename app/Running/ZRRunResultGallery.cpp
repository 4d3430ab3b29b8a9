// Gallery states of the run result screens: the three pages of an outdoor run, the indoor
// page, the share sheet and the details map, all from the sample track's run.
#include <memory>

#include "app/DataCenter/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRGallery.h"
#include "app/Running/ZRRunResultDemoData.h"
#include "app/Running/ZRRunningDetailsMapView.h"
#include "app/Running/ZRRunningResult.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Window.h"

namespace {

// A demo runner logged in, so runs have a database, a body weight for their calories and a name.
void runResultGalleryUser() {
    // Installed before setUser, so it is in place by the time the data service gets its user.
    ZRDataMigration::install();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "跑步的猴子";
    ZRDataService::sharedService().setUser(user);
}

// Presents without animation and returns the screen, so that a state can scroll it or press its
// buttons straight away.
std::shared_ptr<ZRRunningResultViewController2> runResultGalleryScreen(phone::Window& w,
                                                                       std::shared_ptr<ZRRunningResult> result) {
    // Written before the screen exists, so whatever reads this key while it loads finds it set.
    phone::UserDefaults::standard().setBool(ZRRunningResultViewController2::kPointTipsKey, true);
    // A fallback for a state that has not logged in itself; a user already present is kept.
    if (!ZRDataService::sharedService().user()) runResultGalleryUser();
    auto screen = std::make_shared<ZRRunningResultViewController2>();
    screen->setResult(std::move(result));
    w.rootViewController()->presentViewController(screen, false);
    return screen;
}

void runResultGalleryPage(phone::Window& w, int page) {
    // Has to come before the next line: the sample run is built as an argument, before
    // runResultGalleryScreen starts, so the login in there would be too late for the calories.
    runResultGalleryUser();
    auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
    const double W = screen->scrollView()->bounds().width();
    // Pages lie side by side, each as wide as the scroll view: at a width of 375, page 2 starts at
    // 750.
    screen->scrollView()->setContentOffset(phone::Point(W * page, 0));
}

}  // namespace

void registerRunResultGalleryStates(ZRGallery& g) {
    g.add("run-result", "outdoor", [](phone::Window& w) { runResultGalleryPage(w, 0); }, 2);
    g.add("run-result", "mascot", [](phone::Window& w) { runResultGalleryPage(w, 1); }, 2);
    g.add("run-result", "profile", [](phone::Window& w) { runResultGalleryPage(w, 2); }, 2);
    // Goes without a login of its own, since the indoor figures, calories included, are set
    // directly and need no user.
    g.add("run-result", "indoor", [](phone::Window& w) { runResultGalleryScreen(w, ZRRunResultDemoData::indoorResult()); });
    g.add("run-result", "share-sheet", [](phone::Window& w) {
        runResultGalleryUser();
        auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
        // Lets the main loop run for two seconds, so that work started by presenting the screen
        // can finish before the button is pressed.
        phone::RunLoop::main().advance(2);
        screen->shareBtnClick();
    }, 2);
    g.add("run-details-map", "km-marks", [](phone::Window& w) {
        runResultGalleryUser();
        auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
        screen->runningResultWithMapView()->showDetailMapView();
        phone::RunLoop::main().advance(2);
        // Relies on showDetailMapView having created this view, so the order of these calls
        // matters.
        auto& details = *screen->runningResultWithMapView()->temMapView();
        // Calls the handler with the real button, as a tap would; without such a button the map
        // stays as it is.
        if (phone::Button* km = details.buttonWithTag(ZRRunningDetailsMapView::kKmTag)) details.operateBtnClick(*km);
    }, 2);
}
