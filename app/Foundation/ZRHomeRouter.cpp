#include "app/Foundation/ZRHomeRouter.h"

#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Running/ZRRunningInDoorTipView.h"
#include "app/Running/ZRRunningInDoorViewController.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRWechatAlertView.h"
#include "app/cards/ZRCardDetailViewController.h"
#include "app/photo/ZRObtainImageVC.h"
#include "app/social/ZRUserPopupView.h"
#include "app/cards/ZRNormalCardListViewController.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/cards/ZRTargetCardDetailsViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/calendar/ZRCalendarMoreViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/Running/ZRRunSettingViewController.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "phone/ui/Application.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

ZRHomeRouter& ZRHomeRouter::shared() {
    static ZRHomeRouter router;
    return router;
}

void ZRHomeRouter::setEntry(const std::string& name, Opener opener) {
    if (opener) entries_[name] = std::move(opener);
    else entries_.erase(name);
}

bool ZRHomeRouter::open(const std::string& name, const phone::UserInfo& info) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        ZRHUD::showWithStatus(kNotAvailableText);
        return false;
    }
    auto opener = it->second;  // an opener may replace the table
    opener(info);
    return true;
}

void ZRHomeRouter::reset() {
    entries_.clear();
    installDefaultEntries();
}

namespace {
// The navigation controller at the root of the key window (the home screen's).
phone::NavigationController* homeRouterNavigation() {
    phone::Window* w = phone::Window::keyWindow();
    return w ? dynamic_cast<phone::NavigationController*>(w->rootViewController().get()) : nullptr;
}
void homeRouterPush(std::shared_ptr<phone::ViewController> vc) {
    if (auto* nav = homeRouterNavigation()) nav->pushViewController(std::move(vc), true);
}
}  // namespace

// The screens that exist today.
void ZRHomeRouter::installDefaultEntries() {
    // The login screen, pushed without animation (once: a second request while it is on top
    // changes nothing).
    entries_[kLogin] = [](const phone::UserInfo&) {
        auto* nav = homeRouterNavigation();
        if (!nav || dynamic_cast<ZRThirdLoginViewController*>(nav->topViewController())) return;
        nav->pushViewController(std::make_shared<ZRThirdLoginViewController>(), false);
    };
    entries_[kSettings] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRSettingViewController>()); };
    entries_[kAccount] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRModifyInfoViewController>()); };
    entries_[kWechatAlert] = [](const phone::UserInfo&) {
        std::make_shared<ZRWechatAlertView>([] { phone::Application::shared().openURL("weixin://"); })->present();
    };
    entries_[kTimeline] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRTimeLineViewController>()); };
    entries_[kMoreMenu] = [](const phone::UserInfo& info) {
        auto* const* home = phone::userInfoValue<phone::ViewController*>(info, "home");
        if (home && *home) (*home)->presentViewController(ZRCalendarMoreViewController::instanceWithNavigationContoller(), true);
    };
    entries_[kTargetManage] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRTargetManageViewController>()); };
    entries_[kNormalCardList] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRNormalCardListViewController>()); };
    entries_[kStepCountSetting] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRStepCountSettingViewController>()); };
    entries_[kCardPicker] = [](const phone::UserInfo& info) {
        auto picker = std::make_shared<ZRSelectedCardViewController>();
        picker->settingCardViewType = 1;
        if (const auto* day = phone::userInfoValue<phone::Date>(info, "scheduleDate")) picker->scheduleDate = *day;
        homeRouterPush(picker);
    };
    entries_[kTargetDetail] = [](const phone::UserInfo& info) {
        auto details = std::make_shared<ZRTargetCardDetailsViewController>();
        if (const auto* type = phone::userInfoValue<int>(info, "type")) details->targetCardDetailsType = *type;
        if (const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card")) details->calendarCard = *card;
        ZRPopupQueue::sharedQueue().addView(details);
    };
    entries_[kWalkTargetPicker] = [](const phone::UserInfo& info) {
        auto picker = std::make_shared<ZRWalkCardTargetView>();
        if (const auto* finish = phone::userInfoValue<std::function<void(int64_t)>>(info, "finish")) picker->finishBlock = *finish;
        picker->show();
    };
    // "indoor" (bool): the tip screen, whose start presents the indoor run; "resultToResume"
    // (a stored unfinished run): that run again; otherwise a new outdoor run after the location check.
    entries_[kRunning] = [](const phone::UserInfo& info) {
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
    };
    // The photo screens: pushed on the card detail's navigation, or presented in a navigation of
    // their own over the run result.
    entries_[kObtainImage] = [](const phone::UserInfo& info) {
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
    };
    entries_[kUserPopup] = [](const phone::UserInfo& info) {
        const auto* user = phone::userInfoValue<std::shared_ptr<ZRSNSUser>>(info, "user");
        auto* const* view = phone::userInfoValue<phone::View*>(info, "view");
        if (!user || !*user || !view || !*view) return;
        auto popup = std::make_shared<ZRUserPopupView>();
        popup->setSnUser(*user);
        (*view)->addSubview(popup);
    };
    entries_[kCardDetail] = [](const phone::UserInfo& info) {
        const auto* card = phone::userInfoValue<std::shared_ptr<ZRCalendarCard>>(info, "card");
        if (!card || !*card) return;
        auto detail = std::make_shared<ZRCardDetailViewController>();
        detail->card = *card;
        ZRPopupQueue::sharedQueue().addView(detail);
    };
    entries_[kStatistics] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRCardStatisticalViewController>()); };
    // "isSetTarget" (bool): the target screen of a set target, else the first target screen.
    entries_[kWeightTarget] = [](const phone::UserInfo& info) {
        const bool* set = phone::userInfoValue<bool>(info, "isSetTarget");
        if (set && *set) {
            homeRouterPush(std::make_shared<ZRTargetWeightViewController2>());
            return;
        }
        auto first = std::make_shared<ZRTargetWeightViewController1>();
        first->fromPage = 0;
        first->isNeedBackToCalendar = true;
        homeRouterPush(first);
    };
    entries_[kRunRecords] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRRunRecordViewController>()); };
    entries_[kRunSettings] = [](const phone::UserInfo&) { homeRouterPush(std::make_shared<ZRRunSettingViewController>()); };
    // "screen": "likes", "friends" or "ranking", pushed on the front-most stack (the more
    // menu's, which opens them).
    entries_[kSocial] = [](const phone::UserInfo& info) {
        const auto* screen = phone::userInfoValue<std::string>(info, "screen");
        std::shared_ptr<phone::ViewController> social;
        if (screen && *screen == "likes") social = std::make_shared<ZRGainPraiseVC>();
        if (screen && *screen == "friends") social = std::make_shared<ZRFriendsVC>();
        if (screen && *screen == "ranking") social = std::make_shared<ZRRankingListVC>();
        phone::ViewController* top = homeRouterNavigation();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (auto* nav = dynamic_cast<phone::NavigationController*>(top); nav && social) nav->pushViewController(social, true);
    };
}
