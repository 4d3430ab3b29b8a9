#pragma once
// The punch-card screens under test: a logged-in user against the API double (WalkTest), a
// fresh UI with a key window whose root is the home screen (in its navigation controller): its
// GO button opens the punch panel, and it stores the check-ins the punch screens hand over.
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRUserService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCommonCard.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/UiState.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/Services/WalkFixture.h"
#include "tests/support/AccountPaths.h"
#include "tests/support/GamePaths.h"

namespace zestrel::testing {

// The real home screen, with what the card tests read off it: the check-ins the punch screens
// handed over (ZRAddCanlendarCardNotification) and, of those, the ones it stored.
class CardTestHomeScreen : public ZRCalendarViewController {
public:
    std::vector<std::shared_ptr<ZRCalendarCard>> handedOver;
    // Each as the punch screens handed it over, before the home screen completed it.
    std::vector<ZRCalendarCard> asHandedOver;

    // Before the home screen's own observer (made when its view loads), so the hand-over is seen
    // as the punch screens made it.
    CardTestHomeScreen() {
        observer_ = phone::NotificationCenter::defaultCenter().addObserver(
            kZRAddCanlendarCardNotification.name(), [this](const phone::Notification& n) {
                auto card = n.objectAs<std::shared_ptr<ZRCalendarCard>>();
                if (!card || !*card) return;
                handedOver.push_back(*card);
                asHandedOver.push_back(**card);
            });
    }
    ~CardTestHomeScreen() override { phone::NotificationCenter::defaultCenter().removeObserver(observer_); }

    // The check-ins handed over that the home screen stored, in order (a walking card once its
    // step target was confirmed).
    std::vector<std::shared_ptr<ZRCalendarCard>> added() const {
        std::vector<std::shared_ptr<ZRCalendarCard>> out;
        for (const auto& card : handedOver)
            if (ZRCardService::sharedService().getCardWithResultId(card->resultId)) out.push_back(card);
        return out;
    }
    void forgetAdded() {
        handedOver.clear();
        asHandedOver.clear();
    }

    // GO, as its tap does.
    void openPunchPanel() { calendarView().punchButtonClick(); }
    std::shared_ptr<ZRPunchCardView> panel() { return calendarView().recordView().punchPanel(); }
    // The GO button's centre in the home screen's view.
    phone::Point goCenter() {
        auto& go = calendarView().punchButton();
        return go.convertPointToView(go.bounds().center(), view().get());
    }

private:
    phone::ObserverToken observer_;
};

class CardScreenTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        // The weight panel's record reads the weight target: its record joins the database.
        ZRWeightService::installInDataService();
        ZRDataService::sharedService().setUser(nullptr);
        ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
        phone::UiState::shared().reset();
        phone::resetImageNamedCache();
        ZRPopupQueue::sharedQueue().reset();
        phone::Keyboard::shared().reset();
        ZRHomeRouter::shared().reset();
        ZRCalendarStyleService::sharedService().reset();
        ZRUserService::sharedService().reset();
        installAccountPaths(api);
        installGamePaths(api);
        // A complete profile whose history counts as synchronised; tips have their own tests.
        user->iscompleteinfo = true;
        ZRDataService::sharedService().updateUser(user);
        auto synced = std::make_shared<ZRSyncInfo>();
        synced->startDate = phone::Date::now().addingTimeInterval(-86400.0 * 31);
        synced->endDate = phone::Date::now();
        synced->succeed = true;
        ASSERT_TRUE(ZRDataService::sharedService().addObject(synced));
        for (const char* key : {"ZRGoTips", "ZRMapTips", "ZRLongPressDeleteTipsKey", "ZRWeekModeTipsKey",
                                "ZRShowRunResultRetryUploadTips"})
            phone::UserDefaults::standard().setBool(key, true);
        // The upgrade introduction has its own tests.
        phone::UserDefaults::standard().setString(ZRUpgradeTipsView::kVersionKey, ZRAppConfig::settings().shortVersion);
        // The home screen's start-up neither fetches a common-card list nor adds today's walking
        // card: each test stores its own.
        auto& ds = ZRDataService::sharedService();
        ds.deleteObjects(store()->objects<ZRCommonCard>().toVector());
        auto placeholder = std::make_shared<ZRCommonCard>();
        placeholder->cardId = "100";
        ds.addObject(placeholder);
        ZRWalkService::sharedService().setWalkDailCardEnable(false);
        home = std::make_shared<CardTestHomeScreen>();
        window = std::make_shared<phone::Window>();
        window->setRootViewController(std::make_shared<ZRNavigationController>(home));
        window->makeKeyAndVisible();
        runQueued();
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);
        ds.deleteObjects(store()->objects<ZRCommonCard>().toVector());
        ZRWalkService::sharedService().setWalkDailCardEnable(true);
        runner = std::make_unique<phone::ScenarioRunner>(window);
    }

    void TearDown() override {
        phone::UiState::shared().reset();
        runner.reset();
        window.reset();
        home.reset();
        ZRPopupQueue::sharedQueue().reset();
        ZRHomeRouter::shared().reset();
        phone::UiState::shared().reset();
        WalkTest::TearDown();
    }

    static void advance(double seconds) { advanceUI(seconds); }

    // Stores these catalogue or custom cards as the user's common cards, in order.
    void storeCommonCards(const std::vector<std::string>& ids) {
        std::vector<std::shared_ptr<ZRCommonCard>> list;
        int64_t order = 0;
        for (const auto& id : ids) {
            auto c = std::make_shared<ZRCommonCard>();
            c->cardId = id;
            if (auto card = ZRCardService::sharedService().getCardWithId(id)) {
                c->name = card->name;
                c->unit = card->unit;
                c->icon = card->icon;
            }
            c->order = order++;
            list.push_back(c);
        }
        ASSERT_TRUE(ZRDataService::sharedService().addObjects(list));
    }

    // Runs a script of taps against the window; fails the test at the first failed step.
    void run(const std::string& script) {
        auto result = runner->runScript(script);
        EXPECT_TRUE(result.passed) << result.describe();
    }

    std::shared_ptr<ZRPunchCardView> panel() { return home->panel(); }

    std::shared_ptr<CardTestHomeScreen> home;
    std::shared_ptr<phone::Window> window;
    std::unique_ptr<phone::ScenarioRunner> runner;
};

}  // namespace zestrel::testing
