/*
 * Turns navigation requests into screens: for each ZRRoute type handled here, an entry builds the
 * matching controller or view, copies the request's data into it and shows it. Depending on the
 * route, that means a push on a navigation stack, a modal presentation, a place in the popup queue
 * or a view that shows itself. The entries capture nothing and look up the key window or home
 * stack when a request arrives, so they follow the current root. Where a stack, card or view that
 * an entry tests for is absent, the request ends silently with nothing shown.
 */
#include "app/Shell/ZRHomeRoutes.h"
#if ZESTREL_API_DEBUG_SCREENS
#include "app/Shell/APIDebug/ZRAPIDebugViewController.h"
#endif

#include "app/Foundation/ZRHomeRouter.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRShareRunningData.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/Running/ZRRunSettingViewController.h"
#include "app/Running/ZRRunningInDoorTipView.h"
#include "app/Running/ZRRunningInDoorViewController.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRWechatAlertView.h"
#include "app/calendar/ZRCalendarMoreViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/cards/ZRCardDetailViewController.h"
#include "app/cards/ZRCardManageViewController.h"
#include "app/cards/ZRManageClockViewController.h"
#include "app/cards/ZRNormalCardListViewController.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/cards/ZRTargetCardDetailsViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/game/ZRGameMapCityShareView.h"
#include "app/game/ZRGameMapViewController.h"
#include "app/photo/ZRSkinListViewController.h"
#include "app/photo/ZRObtainImageVC.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "app/social/ZRUserPopupView.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "phone/ui/Application.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {
// The navigation controller at the root of the key window (the home screen's).
phone::NavigationController* homeRoutesNavigation() {
    // Null when there is no key window, and also when its root is some other kind of controller:
    // the cast gives null for both an empty root and a wrong type. Callers have to test the
    // result.
    phone::Window* w = phone::Window::keyWindow();
    return w ? dynamic_cast<phone::NavigationController*>(w->rootViewController().get()) : nullptr;
}
// Without a home stack the controller is simply released when this returns, and the caller gets no
// sign that nothing was pushed.
void homeRoutesPush(std::shared_ptr<phone::ViewController> vc) {
    if (auto* nav = homeRoutesNavigation()) nav->pushViewController(std::move(vc), true);
}
// Pushed on the opening screen's stack when it gave one, else on the home screen's.
void homeRoutesPushOnOrHome(phone::NavigationController* nav, std::shared_ptr<phone::ViewController> vc) {
    if (nav) nav->pushViewController(std::move(vc), true);
    else homeRoutesPush(std::move(vc));
}
// The parameter type of each lambda selects the route it answers, so a new route needs its own
// setEntry call with its own type.
void installHomeRoutes(ZRHomeRouter& router) {
    // Once: a second request while the login screen is on top changes nothing. Without animation.
    router.setEntry([](const ZRRoute::Login& route) {
        // The stack holding the requesting home screen comes first; the key window's root stack is
        // used when no home was passed or it sits in no stack.
        auto* nav = route.home && route.home->navigationController() ? route.home->navigationController() : homeRoutesNavigation();
        if (!nav || dynamic_cast<ZRThirdLoginViewController*>(nav->topViewController())) return;
        nav->pushViewController(std::make_shared<ZRThirdLoginViewController>(), false);
    });
    router.setEntry([](const ZRRoute::Settings& route) {
        homeRoutesPushOnOrHome(route.navigation, std::make_shared<ZRSettingViewController>());
    });
    router.setEntry([](const ZRRoute::Account&) { homeRoutesPush(std::make_shared<ZRModifyInfoViewController>()); });
    router.setEntry([](const ZRRoute::WechatAlert&) {
        // The temporary pointer made here is gone at the end of the statement, so the alert
        // outlives it only through whatever present() keeps.
        std::make_shared<ZRWechatAlertView>([] { phone::Application::shared().openURL("weixin://"); })->present();
    });
    router.setEntry([](const ZRRoute::Skins& route) {
        homeRoutesPushOnOrHome(route.navigation, std::make_shared<ZRSkinListViewController>());
    });
    router.setEntry([](const ZRRoute::Timeline&) { homeRoutesPush(std::make_shared<ZRTimeLineViewController>()); });
    router.setEntry([](const ZRRoute::MoreMenu& route) {
        // Presented over the home screen itself, so a request without one does nothing; there is
        // no fallback to the home stack.
        if (route.home) route.home->presentViewController(ZRCalendarMoreViewController::instanceWithNavigationContoller(), true);
    });
#if ZESTREL_API_DEBUG_SCREENS
    router.setEntry([](const ZRRoute::APIDebug&) { ZRAPIDebugViewController::present(); });
#endif
    router.setEntry([](const ZRRoute::TargetManage&) { homeRoutesPush(std::make_shared<ZRTargetManageViewController>()); });
    router.setEntry([](const ZRRoute::NormalCardList&) { homeRoutesPush(std::make_shared<ZRNormalCardListViewController>()); });
    router.setEntry([](const ZRRoute::StepCountSetting&) { homeRoutesPush(std::make_shared<ZRStepCountSettingViewController>()); });
    router.setEntry([](const ZRRoute::CardPicker& route) {
        auto picker = std::make_shared<ZRSelectedCardViewController>();
        picker->settingCardViewType = 1;
        // The date is optional: without one the picker keeps its own initial value. Both fields
        // are set before the push, so they are in place when the picker appears.
        if (route.scheduleDate) picker->scheduleDate = *route.scheduleDate;
        homeRoutesPush(picker);
    });
    router.setEntry([](const ZRRoute::TargetDetail& route) {
        // Goes through the popup queue instead of a navigation stack. Type and card are filled in
        // first, so the queue never receives a half-configured screen.
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        details->targetCardDetailsType = route.type;
        details->calendarCard = route.card;
        ZRPopupQueue::sharedQueue().addView(details);
    });
    router.setEntry([](const ZRRoute::WalkTargetPicker& route) {
        auto picker = std::make_shared<ZRWalkCardTargetView>();
        // Set before show(), so the picker cannot finish without its callback.
        picker->finishBlock = route.finish;
        picker->show();
    });
    router.setEntry([](const ZRRoute::Running& route) {
        phone::Window* w = phone::Window::keyWindow();
        // Everything below dereferences the root controller, on both the indoor and the outdoor
        // path.
        if (!w || !w->rootViewController()) return;
        // Weak, because the tip's block stores it: the block must not keep the root alive, and a
        // start after the root has gone does nothing.
        std::weak_ptr<phone::ViewController> home = w->rootViewController();
        if (route.indoor) {
            const phone::Rect b = w->rootViewController()->view()->bounds();
            // The tip starts one screen width to the right: with bounds of 375 x 667 its frame is
            // (375, 0, 375, 667), just outside the visible area.
            auto tip = std::make_shared<ZRRunningInDoorTipView>(phone::Rect(b.width(), 0, b.width(), b.height()));
            tip->startRunningBlock = [home] {
                if (auto h = home.lock())
                    h->presentViewController(std::make_shared<ZRNavigationController>(std::make_shared<ZRRunningInDoorViewController>()), true);
            };
            tip->show();
            // The indoor path ends here, before the GPS check; the indoor run screen is presented
            // later, from the tip's block.
            return;
        }
        auto run = std::make_shared<ZRRunningViewController2>();
        // A run being resumed skips the GPS check, since the else branch is reached only without a
        // stored result. A new run with GPS unavailable stops here and presents nothing.
        if (route.resultToResume) run->tempRunningResult = route.resultToResume;
        else if (!ZRRunningViewController2::gpsServiceEnabled()) return;
        w->rootViewController()->presentViewController(std::make_shared<ZRNavigationController>(run), true);
    });
    router.setEntry([](const ZRRoute::ObtainImage& route) {
        auto obtain = std::make_shared<ZRObtainImageVC>();
        obtain->calendarCard = route.card;
        if (route.shareRunningData) obtain->shareRunningData = *route.shareRunningData;
        // A given stack wins over a presenter. The presenter case needs a navigation controller of
        // its own, with its bar hidden, so the screen still has a stack to push on. With neither,
        // the screen is dropped.
        if (route.navigation) {
            route.navigation->pushViewController(obtain, true);
        } else if (route.presenter) {
            auto navigation = std::make_shared<phone::NavigationController>(obtain);
            navigation->setNavigationBarHidden(true);
            route.presenter->presentViewController(navigation, true);
        }
    });
    router.setEntry([](const ZRRoute::GameMap&) { homeRoutesPush(std::make_shared<ZRGameMapViewController>()); });
    router.setEntry([](const ZRRoute::CityShareCard& route) { std::make_shared<ZRGameMapCityShareView>(route.info)->show(); });
    router.setEntry([](const ZRRoute::UserPopup& route) {
        if (!route.user || !route.view) return;
        auto popup = std::make_shared<ZRUserPopupView>();
        // The user is set before the popup joins the view tree, so it is never on screen empty.
        popup->setSnUser(route.user);
        route.view->addSubview(popup);
    });
    router.setEntry([](const ZRRoute::CardDetail& route) {
        if (!route.card) return;
        auto detail = std::make_shared<ZRCardDetailViewController>();
        detail->card = route.card;
        ZRPopupQueue::sharedQueue().addView(detail);
    });
    router.setEntry([](const ZRRoute::Statistics& route) {
        auto stats = std::make_shared<ZRCardStatisticalViewController>();
        // Chosen before the push so the screen opens on the requested type.
        stats->setDefaultSelectStatisticalType(route.type);
        homeRoutesPush(stats);
    });
    router.setEntry([](const ZRRoute::WeightTarget& route) {
        // A target already set leads straight to the second screen; otherwise the first one opens,
        // told to come back to the calendar.
        if (route.isSetTarget) {
            homeRoutesPush(std::make_shared<ZRTargetWeightViewController2>());
            return;
        }
        auto first = std::make_shared<ZRTargetWeightViewController1>();
        first->fromPage = 0;
        first->isNeedBackToCalendar = true;
        homeRoutesPush(first);
    });
    router.setEntry([](const ZRRoute::RunRecords& route) {
        homeRoutesPushOnOrHome(route.navigation, std::make_shared<ZRRunRecordViewController>());
    });
    router.setEntry([](const ZRRoute::RunSettings&) { homeRoutesPush(std::make_shared<ZRRunSettingViewController>()); });
    router.setEntry([](const ZRRoute::Social& route) {
        // Stays null if the value matches none of the cases, which the test before the push
        // catches.
        std::shared_ptr<phone::ViewController> social;
        switch (route.screen) {
            case ZRRoute::Social::Screen::Likes: social = std::make_shared<ZRGainPraiseVC>(); break;
            case ZRRoute::Social::Screen::Friends: social = std::make_shared<ZRFriendsVC>(); break;
            case ZRRoute::Social::Screen::Ranking: social = std::make_shared<ZRRankingListVC>(); break;
        }
        // Walks from the home stack up the chain of presented controllers, so the push lands on
        // what is in front and not underneath it. If home presents stack A, the push goes to A; if
        // A in turn presents a plain controller, the cast fails and nothing is pushed.
        phone::ViewController* top = homeRoutesNavigation();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (auto* nav = dynamic_cast<phone::NavigationController*>(top); nav && social) nav->pushViewController(social, true);
    });
    router.setEntry([](const ZRRoute::RunResult& route) {
        // The card is dereferenced for its run result below, so it is checked together with the
        // stack.
        if (!route.card || !route.navigation) return;
        auto result = std::make_shared<ZRRunningResultViewController2>();
        result->setResult(route.card->runResult);
        result->setCalendarCard(route.card);
        route.navigation->presentViewController(result, true);
    });
    router.setEntry([](const ZRRoute::CardManage& route) {
        // Pushed only on the stack the request names; unlike Settings or Skins, there is no
        // fallback to the home stack.
        if (route.navigation) route.navigation->pushViewController(std::make_shared<ZRCardManageViewController>(), true);
    });
    router.setEntry([](const ZRRoute::ManageClock& route) {
        if (route.navigation) route.navigation->pushViewController(std::make_shared<ZRManageClockViewController>(), true);
    });
}

}  // namespace

// Passes the function itself, not its result: no screen is built here, and the router it fills is
// the one handed to it as an argument.
void ZRHomeRoutes::install() { ZRHomeRouter::shared().setDefaultEntries(installHomeRoutes); }
