// Gallery states of the run screens while a run goes: the outdoor run counting down, running,
// paused, locked, with its live map and its settings sheet; the indoor run with its tip screen,
// running and paused; the speed curve of a finished indoor run. A demo user is logged in, so the
// runs' saves have a database.
#include <memory>

#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningInDoorCurveView.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Running/ZRRunningInDoorTipView.h"
#include "app/Running/ZRRunningInDoorViewController.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningTopView.h"
#include "app/Running/ZRRunningViewController2.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/sensors/Pedometer.h"
#include "app/Services/ZRCardService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Window.h"

namespace {

void runningGalleryLogIn() {
    ZRDataMigration::install();
    ZRCardService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    ZRDataService::sharedService().setUser(user);
}

// A run screen presented on the window, past its countdown, with `metres` run to the east.
std::shared_ptr<ZRRunningViewController2> runningGalleryRun(phone::Window& w, double metres) {
    runningGalleryLogIn();
    auto screen = std::make_shared<ZRRunningViewController2>();
    w.rootViewController()->presentViewController(std::make_shared<ZRNavigationController>(screen), false);
    auto& loop = phone::RunLoop::main();
    loop.advance(ZRRunningViewController2::kCountdownDelay + 3 * ZRRunningViewController2::kCountdownStepSeconds);
    const double metresPerDegree = 85394;  // of longitude at 40° north
    for (double m = 0; m <= metres; m += 10) {
        phone::Location fix({40.0, 116.39 + m / metresPerDegree}, 45, 5, 5, 90, 3, phone::Date::now());
        phone::LocationFeed::shared().deliver(fix);
        loop.advance(3.4);
    }
    return screen;
}

// An indoor run past its countdown with `metres` walked in steps of 12 m every 5 s.
std::shared_ptr<ZRRunningInDoorViewController> runningGalleryIndoor(phone::Window& w, double metres) {
    runningGalleryLogIn();
    phone::Pedometer::shared().reset();
    auto screen = std::make_shared<ZRRunningInDoorViewController>();
    w.rootViewController()->presentViewController(std::make_shared<ZRNavigationController>(screen), false);
    auto& loop = phone::RunLoop::main();
    loop.advance(ZRRunningInDoorViewController::kCountdownDelay + 3 * ZRRunningViewController2::kCountdownStepSeconds);
    for (double m = 0; m < metres; m += 12) {
        loop.advance(5);
        phone::Pedometer::shared().addSample({phone::Date::now(), 16, 12});
        phone::Pedometer::queue().sync([] {});
        loop.advance(0);
    }
    loop.advance(1);
    return screen;
}

// A finished indoor run of 2.4 km whose pace rises, dips and ends fast.
std::shared_ptr<ZRRunningResult> runningGalleryIndoorResult() {
    auto r = std::make_shared<ZRRunningResult>();
    r->type = 1;
    r->distance = 2.4;
    const double speeds[] = {2.1, 2.6, 2.9, 3.1, 3.0, 2.7, 2.4, 2.2, 2.5, 2.9, 3.3, 3.4, 3.2, 3.0, 3.5, 3.8, 3.6, 3.9};
    const size_t n = sizeof speeds / sizeof speeds[0];
    for (size_t i = 0; i < n; ++i) {
        auto s = std::make_shared<ZRRunningInDoorInfo>();
        s->speed = speeds[i];
        s->currentDistance = 2400.0 * double(i + 1) / double(n);
        r->indoorRecords.push_back(s);
        if (s->speed > r->maxSpeed) r->maxSpeed = s->speed;
    }
    return r;
}

}  // namespace

void registerRunningGalleryStates(ZRGallery& g) {
    g.add("outdoor-run", "running", [](phone::Window& w) { runningGalleryRun(w, 420); });
    g.add("outdoor-run", "paused", [](phone::Window& w) {
        auto screen = runningGalleryRun(w, 1250);
        screen->runWithAutoPause(false);
    });
    g.add("outdoor-run", "locked", [](phone::Window& w) {
        auto screen = runningGalleryRun(w, 200);
        screen->lockScreenAuto();
    });
    g.add("outdoor-run", "countdown", [](phone::Window& w) {
        runningGalleryLogIn();
        w.rootViewController()->presentViewController(
            std::make_shared<ZRNavigationController>(std::make_shared<ZRRunningViewController2>()), false);
        phone::RunLoop::main().advance(ZRRunningViewController2::kCountdownDelay + 0.1);
    }, 0.25);
    g.add("outdoor-run", "map", [](phone::Window& w) {
        auto screen = runningGalleryRun(w, 600);
        screen->showMap();
    }, 2);
    g.add("outdoor-run", "settings", [](phone::Window& w) {
        auto screen = runningGalleryRun(w, 100);
        screen->showConfig();
    });
    g.add("indoor-run", "tip", [](phone::Window& w) {
        const phone::Rect b = w.bounds();
        auto tip = std::make_shared<ZRRunningInDoorTipView>(phone::Rect(b.width(), 0, b.width(), b.height()));
        tip->show();
    });
    g.add("indoor-run", "running", [](phone::Window& w) { runningGalleryIndoor(w, 480); });
    g.add("indoor-run", "paused", [](phone::Window& w) {
        auto screen = runningGalleryIndoor(w, 1300);
        screen->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    });
    g.add("indoor-run", "settings", [](phone::Window& w) {
        auto screen = runningGalleryIndoor(w, 100);
        screen->showConfig();
    });
    g.add("indoor-run", "curve", [](phone::Window& w) {
        auto curve = std::make_shared<ZRRunningInDoorCurveView>(phone::Rect(15, 120, w.bounds().width() - 30, 420),
                                                                runningGalleryIndoorResult());
        w.addSubview(curve);
    });
}
