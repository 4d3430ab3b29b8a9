// Gallery states of the run result screens: the three pages of an outdoor run, the indoor
// page, the share sheet and the details map, all from the sample track's run.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Running/ZRRunConfigSelectView.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunConfigViewController.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/Running/ZRRunResultDemoData.h"
#include "app/Running/ZRRunSettingViewController.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Running/ZRRunningDetailsMapView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultScreenshotPrepareView.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/MapView.h"
#include "phone/ui/Window.h"

namespace {

// A demo runner logged in, so runs have a database, a body weight for their calories and a name.
void runResultGalleryUser() {
    // The migration goes in before the user is set, so it is in place by the time the data service
    // has a user.
    ZRDataMigration::install();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "跑步的猴子";
    ZRDataService::sharedService().setUser(user);
}

// Presents the result screen over the window's root without animation and returns it, so that a
// state can go on to scroll it or press its buttons. The window must already have a root view
// controller.
std::shared_ptr<ZRRunningResultViewController2> runResultGalleryScreen(phone::Window& w,
                                                                       std::shared_ptr<ZRRunningResult> result) {
    if (!result) ZRGallery::unreached("no run result to show (the sample track did not read)");
    phone::UserDefaults::standard().setBool(ZRRunningResultViewController2::kPointTipsKey, true);
    // A user set by the calling state is kept. The indoor state does not log in by itself and
    // relies on this line.
    if (!ZRDataService::sharedService().user()) runResultGalleryUser();
    auto screen = std::make_shared<ZRRunningResultViewController2>();
    // The result is set ahead of the presentation, so that it is there when presenting loads the
    // view.
    screen->setResult(std::move(result));
    w.rootViewController()->presentViewController(screen, false);
    return screen;
}

void runResultGalleryPage(phone::Window& w, int page) {
    runResultGalleryUser();
    auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
    // The pages lie side by side, each as wide as the scroll view, so page 2 at a width of 375
    // sits at offset 750.
    const double W = screen->scrollView()->bounds().width();
    screen->scrollView()->setContentOffset(phone::Point(W * page, 0));
}

// The sample run stored three times: this morning, last night and three days ago.
void runResultGalleryStoredRuns() {
    const double hours[] = {-4, -14, -75};
    int n = 0;
    for (double h : hours) {
        auto run = ZRRunResultDemoData::sampleOutdoorResult();
        if (!run) ZRGallery::unreached("no sample run (resources/tracks/sample_run.gpx) to store");
        // Run times are in milliseconds and kTime in seconds. The shift puts the end of the run h
        // hours from the gallery's moment: for h = -4 it becomes kTime * 1000 - 14400000. Start
        // and end get the same shift, so the span between them stays as it was.
        const double shift = ZRGallery::kTime * 1000 + h * 3600000 - run->endTime;
        // n goes up here, so the ids end in 0, 1 and 2 while the scaling below already sees 1, 2
        // and 3: the runs become 1.1, 1.2 and 1.3 times as long.
        run->resultId = "gallery-run-" + std::to_string(n++);
        run->startTime += shift;
        run->endTime += shift;
        // Longer runs at the sample's pace: the time grows with the distance.
        run->distance *= 1 + 0.1 * n;
        run->totalTime *= 1 + 0.1 * n;
        ZRDataService::sharedService().addObject(run);
        // Each GPS point names its run by id. The points take the new id before they are stored,
        // or they would still name the sample's run.
        for (auto& p : run->gpsRecords) p->resultId = run->resultId;
        ZRDataService::sharedService().addObjects(run->gpsRecords);
    }
}

std::shared_ptr<ZRNavigationController> runResultGalleryNavigation(phone::Window& w, std::shared_ptr<phone::ViewController> top) {
    // An empty screen forms the bottom of the stack, so `top` is pushed as the second one and has
    // a screen to go back to.
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    w.setRootViewController(nav);
    nav->pushViewController(std::move(top), false);
    return nav;
}

// The sample run's track on a square of map, as the screenshot layout's picture.
phone::ImagePtr runResultGalleryTrackPicture(double side) {
    auto run = ZRRunResultDemoData::sampleOutdoorResult();
    if (!run || run->gpsRecords.empty()) ZRGallery::unreached("no sample run (resources/tracks/sample_run.gpx) to draw");
    std::vector<phone::Coordinate> track;
    // The corners start at the opposite extremes, so the first point replaces both: after a single
    // point at 40, 116 both corners are 40, 116. This needs at least one point, which the check
    // above asks for.
    phone::Coordinate sw{90, 180}, ne{-90, -180};
    for (const auto& p : run->gpsRecords) {
        track.push_back({p->latitude, p->longitude});
        sw = {std::min(sw.latitude, p->latitude), std::min(sw.longitude, p->longitude)};
        ne = {std::max(ne.latitude, p->latitude), std::max(ne.longitude, p->longitude)};
    }
    // The map is never added to a window; it only serves to draw the picture. The track and the
    // visible bounds have to be set before the snapshot, which takes the map as it stands.
    auto map = std::make_shared<phone::MapView>(phone::Rect(0, 0, side, side));
    map->addOverlay(phone::Polyline::withCoordinates(track));
    map->showCoordinateBounds(sw, ne, 30);
    return map->takeSnapshotInRect(map->bounds(), ZRGallery::kScale);
}

}  // namespace

void registerRunResultGalleryStates(ZRGallery& g) {
    g.add("run-result", "outdoor", [](phone::Window& w) { runResultGalleryPage(w, 0); }, 2);
    g.add("run-result", "mascot", [](phone::Window& w) { runResultGalleryPage(w, 1); }, 2);
    g.add("run-result", "profile", [](phone::Window& w) { runResultGalleryPage(w, 2); }, 2);
    g.add("run-result", "indoor", [](phone::Window& w) { runResultGalleryScreen(w, ZRRunResultDemoData::indoorResult()); });
    g.add("run-result", "share-sheet", [](phone::Window& w) {
        runResultGalleryUser();
        auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
        // Lets two seconds pass on the main loop, so that work queued by the presentation can run
        // before the share button is pressed.
        phone::RunLoop::main().advance(2);
        screen->shareBtnClick();
    }, 2);
    g.add("run-details-map", "km-marks", [](phone::Window& w) {
        runResultGalleryUser();
        auto screen = runResultGalleryScreen(w, ZRRunResultDemoData::sampleOutdoorResult());
        // This call comes before temMapView() is dereferenced below, since that is the map it
        // opens.
        screen->runningResultWithMapView()->showDetailMapView();
        phone::RunLoop::main().advance(2);
        auto& details = *screen->runningResultWithMapView()->temMapView();
        // The button is looked up by its tag. If there is none, the state shows the map without
        // the press instead of failing.
        if (phone::Button* km = details.buttonWithTag(ZRRunningDetailsMapView::kKmTag)) details.operateBtnClick(*km);
    }, 2);
    g.add("run-records", "three-runs", [](phone::Window& w) {
        runResultGalleryUser();
        // The runs are stored before the records screen is made, so it finds them when it loads.
        runResultGalleryStoredRuns();
        runResultGalleryNavigation(w, std::make_shared<ZRRunRecordViewController>());
    });
    g.add("run-records", "empty", [](phone::Window& w) {
        runResultGalleryUser();
        runResultGalleryNavigation(w, std::make_shared<ZRRunRecordViewController>());
    });
    g.add("run-settings", "outdoor", [](phone::Window& w) {
        runResultGalleryNavigation(w, std::make_shared<ZRRunSettingViewController>());
    });
    g.add("run-config", "frequency", [](phone::Window& w) {
        auto screen = std::make_shared<ZRRunConfigViewController>();
        // The type decides which setting the screen offers, so it is set before the push can load
        // the view.
        screen->runConfigType = ZRRunConfigViewController::kVoiceFrequency;
        runResultGalleryNavigation(w, screen);
    });
    g.add("run-config", "voice-source", [](phone::Window& w) {
        auto screen = std::make_shared<ZRRunConfigViewController>();
        screen->runConfigType = ZRRunConfigViewController::kVoiceSource;
        runResultGalleryNavigation(w, screen);
    });
    g.add("run-config-select", "map-type", [](phone::Window& w) {
        auto picker = std::make_shared<ZRRunConfigSelectView>(w.bounds(), "地图显示");
        // A pick has nothing to change in the gallery, so the callback is set but does nothing.
        picker->changeMapTypeBlock = [](int64_t) {};
        picker->setDataArray(ZRRunConfigService::sharedService().mapTypeArray());
        picker->pop();
    });
    g.add("run-screenshot-prepare", "picture-and-time", [](phone::Window& w) {
        auto layout = std::make_shared<ZRRunningResultScreenshotPrepareView>(w.bounds());
        layout->setTime("2017年06月15日 07:30");
        layout->setImage(runResultGalleryTrackPicture(w.bounds().width() - 30));
        w.addSubview(layout);
    });
}
