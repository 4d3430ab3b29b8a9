// Gallery states of the statistics screen, its share panel and the weight target screens, over
// the demo user's three years of history.
#include <memory>

#include "app/Foundation/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/Services/ZRRunningStatisticalService.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRStatisticalScreenshotView.h"
#include "app/stats/ZRStatsDemoData.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "phone/ui/Window.h"

namespace {

// The four services are shared instances that outlive a gallery state, so without this a state
// could show lists left by the one before it.
void statsGalleryClear() {
    ZRStepCountStatisticalService::shareInstance().clearAllProperty();
    ZRCalorieStatisticalService::shareInstance().clearAllProperty();
    ZRRunningStatisticalService::shareInstance().clearAllProperty();
    ZRWeightStatisticalService::shareInstance().clearAllProperty();
}

// The order matters: old lists are cleared, the user is logged in and the data is stored before
// the screen is made, because the running and step pages copy their service's lists while they are
// constructed. The tab is chosen before the screen becomes the root: 0 calories, 1 running, 2
// steps, 3 weight. The screen is returned so that a state can drive it further.
std::shared_ptr<ZRCardStatisticalViewController> statsGalleryScreen(phone::Window& w, int32_t tab,
                                                                   const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<ZRCardStatisticalViewController>();
    screen->setDefaultSelectStatisticalType(tab);
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

// Same preparation for a screen without tabs; VC must be constructible without arguments.
template <class VC>
std::shared_ptr<VC> statsGalleryPush(phone::Window& w, const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<VC>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

}  // namespace

void registerStatsGalleryStates(ZRGallery& g) {
    // Captured by value in the lambdas below, since this local is gone by the time a state is
    // opened.
    const ZRStatsDemoData::Options full;
    g.add("statistics", "calories", [full](phone::Window& w) { statsGalleryScreen(w, 0, full); }, 3);
    g.add("statistics", "running", [full](phone::Window& w) { statsGalleryScreen(w, 1, full); }, 3);
    g.add("statistics", "steps", [full](phone::Window& w) { statsGalleryScreen(w, 2, full); }, 3);
    g.add("statistics", "weight-target", [full](phone::Window& w) { statsGalleryScreen(w, 3, full); }, 3);
    g.add("statistics", "weight-no-target", [full](phone::Window& w) {
        // The captured options are const inside the lambda, so a state that differs changes its
        // own copy.
        auto data = full;
        data.target = false;
        statsGalleryScreen(w, 3, data);
    }, 3);
    g.add("statistics", "weight-one-weigh-in", [](phone::Window& w) {
        statsGalleryClear();
        ZRStatsDemoData::logInDemoUser();
        ZRStatsDemoData::Options data;
        // Four days of data with walks, cards and runs switched off; weighIns keeps its default,
        // so the weight tab still has something to draw.
        data.days = 4;
        data.target = false;
        data.walks = data.cards = data.runs = false;
        ZRStatsDemoData::store(data);
        auto screen = std::make_shared<ZRCardStatisticalViewController>();
        screen->setDefaultSelectStatisticalType(3);
        w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    }, 3);
    g.add("statistics", "new-user-calories", [](phone::Window& w) {
        ZRStatsDemoData::Options none;
        // Everything is switched off but the demo user is still logged in, which gives the empty
        // look of the tab.
        none.walks = none.cards = none.runs = none.weighIns = none.target = false;
        statsGalleryScreen(w, 0, none);
    }, 3);
    g.add("statistics", "new-user-steps", [](phone::Window& w) {
        ZRStatsDemoData::Options none;
        none.walks = none.cards = none.runs = none.weighIns = none.target = false;
        statsGalleryScreen(w, 2, none);
    }, 3);
    g.add("statistics", "share-panel", [full](phone::Window& w) {
        auto screen = statsGalleryScreen(w, 0, full);
        // Gives the new screen's pending work and animations time to run before the share handler
        // is called.
        phone::RunLoop::main().advance(3);
        screen->shareBtnClick();
    }, 1.5);
    g.add("weight-target-setting", "from-last-weigh-in", [full](phone::Window& w) {
        auto data = full;
        // With no stored target the setting screen starts from the last weight card, or from the
        // user's weight if there is none.
        data.target = false;
        statsGalleryPush<ZRTargetWeightViewController1>(w, data);
    });
    g.add("weight-target-setting", "end-day-picker", [full](phone::Window& w) {
        auto data = full;
        data.target = false;
        auto screen = statsGalleryPush<ZRTargetWeightViewController1>(w, data);
        // Calls the same method as a tap on the end-day row. It uses the cover and the date sheet,
        // which viewDidLoad creates, so it has to come after the screen became the root.
        screen->endViewClick();
    });
    g.add("weight-target-overview", "in-force", [full](phone::Window& w) { statsGalleryPush<ZRTargetWeightViewController2>(w, full); });
}
