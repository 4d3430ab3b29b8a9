#include "app/Shell/ZRHomeRoutes.h"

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
    phone::Window* w = phone::Window::keyWindow();
    return w ? dynamic_cast<phone::NavigationController*>(w->rootViewController().get()) : nullptr;
}
void homeRoutesPush(std::shared_ptr<phone::ViewController> vc) {
    if (auto* nav = homeRoutesNavigation()) nav->pushViewController(std::move(vc), true);
}
// Pushed on the info's "navigation" (the opening screen's stack).
void homeRoutesPushOn(const phone::UserInfo& info, std::shared_ptr<phone::ViewController> vc) {
    auto* const* nav = phone::userInfoValue<phone::NavigationController*>(info, "navigation");
    if (nav && *nav) (*nav)->pushViewController(std::move(vc), true);
}
void installHomeRoutes(ZRHomeRouter& router) {
    // The login screen, pushed without animation (once: a second request while it is on top
    // changes nothing).
    // "home" (the home screen): its own stack, which during the launch is not yet the key
    // window's root.
    router.setEntry(ZRHomeRouter::kLogin, [](const phone::UserInfo& info) {
        auto* const* home = phone::userInfoValue<phone::ViewController*>(info, "home");
        auto* nav = home && *home && (*home)->navigationController() ? (*home)->navigationController() : homeRoutesNavigation();
        if (!nav || dynamic_cast<ZRThirdLoginViewController*>(nav->topViewController())) return;
        nav->pushViewController(std::make_shared<ZRThirdLoginViewController>(), false);
    });
    router.setEntry(ZRHomeRouter::kSettings, [](const phone::UserInfo& info) {
        auto settings = std::make_shared<ZRSettingViewController>();
        auto* const* nav = phone::userInfoValue<phone::NavigationController*>(info, "navigation");
        if (nav && *nav) (*nav)->pushViewController(std::move(settings), true);
        else homeRoutesPush(std::move(settings));
    });
    router.setEntry(ZRHomeRouter::kAccount, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRModifyInfoViewController>()); });
    router.setEntry(ZRHomeRouter::kWechatAlert, [](const phone::UserInfo&) {
        std::make_shared<ZRWechatAlertView>([] { phone::Application::shared().openURL("weixin://"); })->present();
    });
    router.setEntry(ZRHomeRouter::kSkins, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRSkinListViewController>()); });
    router.setEntry(ZRHomeRouter::kTimeline, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRTimeLineViewController>()); });
    router.setEntry(ZRHomeRouter::kMoreMenu, [](const phone::UserInfo& info) {
        auto* const* home = phone::userInfoValue<phone::ViewController*>(info, "home");
        if (home && *home) (*home)->presentViewController(ZRCalendarMoreViewController::instanceWithNavigationContoller(), true);
    });
    router.setEntry(ZRHomeRouter::kTargetManage, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRTargetManageViewController>()); });
    router.setEntry(ZRHomeRouter::kNormalCardList, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRNormalCardListViewController>()); });
    router.setEntry(ZRHomeRouter::kStepCountSetting, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRStepCountSettingViewController>()); });
    router.setEntry(ZRHomeRouter::kCardPicker, [](const phone::UserInfo& info) {
        auto picker = std::make_shared<ZRSelectedCardViewController>();
        picker->settingCardViewType = 1;
        if (const auto* day = phone::userInfoValue<phone::Date>(info, "scheduleDate")) picker->scheduleDate = *day;
        homeRoutesPush(picker);
    });
    router.setEntry(ZRHomeRouter::kTargetDetail, [](const phone::UserInfo& info) {
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        if (const auto* type = phone::userInfoValue<int>(info, "type")) details->targetCardDetailsType = *type;
        if (const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card")) details->calendarCard = *card;
        ZRPopupQueue::sharedQueue().addView(details);
    });
    router.setEntry(ZRHomeRouter::kWalkTargetPicker, [](const phone::UserInfo& info) {
        auto picker = std::make_shared<ZRWalkCardTargetView>();
        if (const auto* finish = phone::userInfoValue<std::function<void(int64_t)>>(info, "finish")) picker->finishBlock = *finish;
        picker->show();
    });
    // "indoor" (bool): the tip screen, whose start presents the indoor run; "resultToResume"
    // (a stored unfinished run): that run again; otherwise a new outdoor run after the location check.
    router.setEntry(ZRHomeRouter::kRunning, [](const phone::UserInfo& info) {
        phone::Window* w = phone::Window::keyWindow();
        if (!w || !w->rootViewController()) return;
        std::weak_ptr<phone::ViewController> home = w->rootViewController();
        const bool* indoor = phone::userInfoValue<bool>(info, "indoor");
        if (indoor && *indoor) {
            const phone::Rect b = w->rootViewController()->view()->bounds();
            auto tip = std::make_shared<ZRRunningInDoorTipView>(phone::Rect(b.width(), 0, b.width(), b.height()));
            tip->startRunningBlock = [home] {
                if (auto h = home.lock())
                    h->presentViewController(std::make_shared<ZRNavigationController>(std::make_shared<ZRRunningInDoorViewController>()), true);
            };
            tip->show();
            return;
        }
        auto run = std::make_shared<ZRRunningViewController2>();
        if (const auto* resume = phone::userInfoValue<std::shared_ptr<ZRRunningResult>>(info, "resultToResume"))
            run->tempRunningResult = *resume;
        else if (!ZRRunningViewController2::gpsServiceEnabled())
            return;
        w->rootViewController()->presentViewController(std::make_shared<ZRNavigationController>(run), true);
    });
    // The photo screens: pushed on the card detail's navigation, or presented in a navigation of
    // their own over the run result.
    router.setEntry(ZRHomeRouter::kObtainImage, [](const phone::UserInfo& info) {
        auto obtain = std::make_shared<ZRObtainImageVC>();
        if (const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card")) obtain->calendarCard = *card;
        if (const auto* run = phone::userInfoValue<ZRShareRunningData>(info, "shareRunningData")) obtain->shareRunningData = *run;
        if (auto* const* nav = phone::userInfoValue<phone::NavigationController*>(info, "navigation"); nav && *nav) {
            (*nav)->pushViewController(obtain, true);
        } else if (auto* const* presenter = phone::userInfoValue<phone::ViewController*>(info, "presenter");
                   presenter && *presenter) {
            auto navigation = std::make_shared<phone::NavigationController>(obtain);
            navigation->setNavigationBarHidden(true);
            (*presenter)->presentViewController(navigation, true);
        }
    });
    router.setEntry(ZRHomeRouter::kGameMap, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRGameMapViewController>()); });
    router.setEntry(ZRHomeRouter::kCityShareCard, [](const phone::UserInfo& info) {
        const auto* details = phone::userInfoValue<phone::Json>(info, "info");
        std::make_shared<ZRGameMapCityShareView>(details ? *details : phone::Json::object())->show();
    });
    router.setEntry(ZRHomeRouter::kUserPopup, [](const phone::UserInfo& info) {
        const auto* user = phone::userInfoValue<std::shared_ptr<ZRSNSUser>>(info, "user");
        auto* const* view = phone::userInfoValue<phone::View*>(info, "view");
        if (!user || !*user || !view || !*view) return;
        auto popup = std::make_shared<ZRUserPopupView>();
        popup->setSnUser(*user);
        (*view)->addSubview(popup);
    });
    router.setEntry(ZRHomeRouter::kCardDetail, [](const phone::UserInfo& info) {
        const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card");
        if (!card || !*card) return;
        auto detail = std::make_shared<ZRCardDetailViewController>();
        detail->card = *card;
        ZRPopupQueue::sharedQueue().addView(detail);
    });
    // "type" (int): the tab to open with (0 when absent).
    router.setEntry(ZRHomeRouter::kStatistics, [](const phone::UserInfo& info) {
        auto stats = std::make_shared<ZRCardStatisticalViewController>();
        if (const auto* type = phone::userInfoValue<int>(info, "type")) stats->setDefaultSelectStatisticalType(*type);
        homeRoutesPush(stats);
    });
    // "isSetTarget" (bool): the target screen of a set target, else the first target screen.
    router.setEntry(ZRHomeRouter::kWeightTarget, [](const phone::UserInfo& info) {
        const bool* set = phone::userInfoValue<bool>(info, "isSetTarget");
        if (set && *set) {
            homeRoutesPush(std::make_shared<ZRTargetWeightViewController2>());
            return;
        }
        auto first = std::make_shared<ZRTargetWeightViewController1>();
        first->fromPage = 0;
        first->isNeedBackToCalendar = true;
        homeRoutesPush(first);
    });
    // Pushed on "navigation" when given (the more menu and the timeline open it on their own
    // stack), else on the home screen's.
    router.setEntry(ZRHomeRouter::kRunRecords, [](const phone::UserInfo& info) {
        auto records = std::make_shared<ZRRunRecordViewController>();
        auto* const* nav = phone::userInfoValue<phone::NavigationController*>(info, "navigation");
        if (nav && *nav) (*nav)->pushViewController(std::move(records), true);
        else homeRoutesPush(std::move(records));
    });
    router.setEntry(ZRHomeRouter::kRunSettings, [](const phone::UserInfo&) { homeRoutesPush(std::make_shared<ZRRunSettingViewController>()); });
    // "screen": "likes", "friends" or "ranking", pushed on the front-most stack (the more
    // menu's, which opens them).
    router.setEntry(ZRHomeRouter::kSocial, [](const phone::UserInfo& info) {
        const auto* screen = phone::userInfoValue<std::string>(info, "screen");
        std::shared_ptr<phone::ViewController> social;
        if (screen && *screen == "likes") social = std::make_shared<ZRGainPraiseVC>();
        if (screen && *screen == "friends") social = std::make_shared<ZRFriendsVC>();
        if (screen && *screen == "ranking") social = std::make_shared<ZRRankingListVC>();
        phone::ViewController* top = homeRoutesNavigation();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (auto* nav = dynamic_cast<phone::NavigationController*>(top); nav && social) nav->pushViewController(social, true);
    });
    router.setEntry(ZRHomeRouter::kRunResult, [](const phone::UserInfo& info) {
        const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card");
        auto* const* nav = phone::userInfoValue<phone::NavigationController*>(info, "navigation");
        if (!card || !*card || !nav || !*nav) return;
        auto result = std::make_shared<ZRRunningResultViewController2>();
        result->setResult((*card)->runResult);
        result->setCalendarCard(*card);
        (*nav)->presentViewController(result, true);
    });
    router.setEntry(ZRHomeRouter::kCardManage, [](const phone::UserInfo& info) {
        homeRoutesPushOn(info, std::make_shared<ZRCardManageViewController>());
    });
    router.setEntry(ZRHomeRouter::kManageClock, [](const phone::UserInfo& info) {
        homeRoutesPushOn(info, std::make_shared<ZRManageClockViewController>());
    });
}

}  // namespace

void ZRHomeRoutes::install() { ZRHomeRouter::shared().setDefaultEntries(installHomeRoutes); }
