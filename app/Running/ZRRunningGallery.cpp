// Gallery states of the outdoor run screen: running with a few hundred metres done, paused, and
// locked. A demo user is logged in, so the run's saves have a database.
#include <memory>

#include "app/DataCenter/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZRCardService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/Window.h"

namespace {

// A run screen presented on the window, past its countdown, with `metres` run to the east.
std::shared_ptr<ZRRunningViewController2> runningGalleryRun(phone::Window& w, double metres) {
    ZRDataMigration::install();
    ZRCardService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    ZRDataService::sharedService().setUser(user);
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
}
