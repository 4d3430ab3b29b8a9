#pragma once
// The home screen under test: a logged-in user with a complete profile whose history counts as
// synchronised (so the screen sends nothing of its own), the card paths on the API double, a
// fresh UI with a visible key window, the popup queue and the toast reset, and the router with
// its built-in table.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/Shell/ZRDataMigration.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRWeightService.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRGameMapService.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/cards/CardFixture.h"
#include "tests/support/AccountPaths.h"
#include "tests/support/GamePaths.h"

namespace zestrel::testing {

class HomeTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        phone::UiState::shared().reset();
        phone::resetImageNamedCache();
        ZRPopupQueue::sharedQueue().reset();
        ZRHUD::sharedView()->removeFromSuperview();
        ZRHomeRouter::shared().reset();
        ZRCalendarStyleService::sharedService().reset();
        ZRUserService::sharedService().reset();
        ZRGameMapService::sharedService().reset();
        installAccountPaths(api);
        installGamePaths(api);
        ZRDataMigration::install();
        ZRWeightService::installInDataService();
        ZRSNSService::installInDataService();
        user->iscompleteinfo = true;
        user->createTime = "2017-01-01";
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(nullptr);
        ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
        ASSERT_TRUE(ZRCalendarDemoData::markSynchronized(200));
        // Tips have their own tests.
        auto& defaults = phone::UserDefaults::standard();
        for (const char* key : {"ZRGoTips", "ZRMapTips", "ZRLongPressDeleteTipsKey", "ZRWeekModeTipsKey"})
            defaults.setBool(key, true);
        // The upgrade introduction has its own tests.
        phone::UserDefaults::standard().setString(ZRUpgradeTipsView::kVersionKey, ZRAppConfig::settings().shortVersion);
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        home.reset();
        window.reset();
        ZRHUD::sharedView()->removeFromSuperview();
        ZRPopupQueue::sharedQueue().reset();
        ZRHomeRouter::shared().reset();
        phone::UiState::shared().reset();
        CardTest::TearDown();
    }

    // Puts the home screen up as the root of a navigation controller.
    ZRCalendarViewController& showHome() {
        home = std::make_shared<ZRCalendarViewController>();
        window->setRootViewController(std::make_shared<ZRNavigationController>(home));
        advance(0);
        return *home;
    }

    static void advance(double seconds) { advanceUI(seconds); }
    void tap(phone::Point p) { tapWindow(*window, p); }
    // The centre of a view in window coordinates.
    static phone::Point centreOf(const phone::View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

    // The toast's text while it is on screen (showWithStatus goes through the main queue).
    static std::string toastText() {
        phone::RunLoop::main().runPending();
        return shownToastText();
    }

    // Records what a route was opened with, in place of opening its screen.
    template <class Route>
    std::vector<Route>& captureRoute() {
        auto& slot = routed[std::type_index(typeid(Route))];
        if (!slot) slot = std::make_shared<std::vector<Route>>();
        auto* list = static_cast<std::vector<Route>*>(slot.get());
        ZRHomeRouter::shared().setEntry([list](const Route& route) { list->push_back(route); });
        return *list;
    }

    std::shared_ptr<phone::Window> window;
    std::shared_ptr<ZRCalendarViewController> home;
    std::map<std::type_index, std::shared_ptr<void>> routed;
};

}  // namespace zestrel::testing
