/*
 * Builds the menu's blur, dimmer and buttons in viewDidLoad() and routes their taps. The six large
 * buttons share one delegate method that tells them apart by tag, and most of them push a screen
 * on the menu's own navigation controller; the two small ones run closures. Unread counts are read
 * when the view loads and again on each new-message notification.
 * instanceWithNavigationContoller() sets up the presentation, and dismiss() closes the whole
 * stack.
 */
#include "app/calendar/ZRCalendarMoreViewController.h"

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRBlurEffectAnimatedTransition.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/services/Pasteboard.h"
#include "phone/ui/Application.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/VisualEffectView.h"

ZRCalendarMoreViewController::ZRCalendarMoreViewController() {
    // The menu carries its own custom transition too, so it also works when presented without the
    // navigation controller.
    setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
    setTransitioningDelegate(this);
    phone::NotificationCenter::defaultCenter().addObserver(
        ZRSNSService::kNewMessageNotification, [this](const phone::Notification&) { refreshUnreadMessage(); }, nullptr,
        this);
}

ZRCalendarMoreViewController::~ZRCalendarMoreViewController() {
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    // The buttons are shared with the view tree and handed out by buttons(), so one may outlive
    // the menu; its bare delegate pointer must not.
    for (auto& b : buttons_) b->delegate = nullptr;
}

std::shared_ptr<phone::ViewController> ZRCalendarMoreViewController::instanceWithNavigationContoller() {
    auto menu = std::make_shared<ZRCalendarMoreViewController>();
    auto nav = std::make_shared<ZRNavigationController>(menu);
    nav->setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
    // The presented object is the navigation controller, so it needs the transition as well. The
    // menu is passed as a bare pointer, and it is the controller's root.
    nav->setTransitioningDelegate(menu.get());
    menu->jumpWechatBlock = [] { ZRHomeRouter::shared().open(ZRRoute::WechatAlert{}); };
    return nav;
}

std::shared_ptr<phone::AnimatedTransitioning> ZRCalendarMoreViewController::animationControllerForPresented(
    phone::ViewController&, phone::ViewController&) {
    return std::make_shared<ZRBlurEffectAnimatedTransition>();
}
std::shared_ptr<phone::AnimatedTransitioning> ZRCalendarMoreViewController::animationControllerForDismissed(
    phone::ViewController&) {
    // The same transition class serves both directions; true selects the dismissal.
    return std::make_shared<ZRBlurEffectAnimatedTransition>(true);
}

void ZRCalendarMoreViewController::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    phone::View& root = *view();
    root.setBackgroundColor(phone::Color::clear());
    const double W = root.bounds().width(), H = root.bounds().height(), s = DeviceHelper::adaptScale();
    root.addSubview(std::make_shared<phone::VisualEffectView>(root.bounds()));
    // Added above the blur but before the buttons: it catches only the taps that miss them. Added
    // later, it would cover them and every tap would close the menu.
    auto dimmer = std::make_shared<phone::Control>(root.bounds());
    dimmer->setBackgroundColor(phone::Color::black().withAlpha(0.2));
    dimmer->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { dismiss(); });
    root.addSubview(dimmer);
    static const struct {
        const char* image;
        const char* title;
    } items[] = {{"selection_sport_time_line", "个人主页"}, {"selection_list_running_record", "跑步记录"},
                 {"selection_setting", "设置"},             {"selection_news", "消息"},
                 {"selection_list_friends", "好友"},        {"selection_list_best_rank", "排行榜"}};
    // Button side, side margin and column step. With W = 375 and s = 1 these are 75, 40 and 75 +
    // (375 - 225 - 80) / 2 = 110, so the columns start at 40, 150 and 260 and the last ends at
    // 335, 40 from the edge. The rows then start at 200 and 338.
    const double b = 75 * s, m = 40 * s, c = b + (W - 3 * b - 2 * m) / 2;
    for (int i = 0; i < 6; ++i) {
        auto button = std::make_shared<ZRCalendarMoreButton>(
            phone::Rect(m + c * (i % 3), 200 * s + (b + 25 + 38 * s) * (i / 3), b, b + 25));
        // The tag is the index into items, and both the switch in calendarMorebuttonClick() and
        // the fixed indices in refreshUnreadMessage() depend on it. Reordering the items means
        // changing those two as well.
        button->setTag(i);
        button->setImage(phone::imageNamed(items[i].image));
        button->setTitle(items[i].title);
        button->delegate = this;
        root.addSubview(button);
        buttons_.push_back(button);
    }
    const double low = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 30 : 0;
    auto small = [&](double x, const char* image, const char* label, std::function<void()> action) {
        auto button = std::make_shared<phone::Button>(phone::Rect(x, H - 165 * s + low, 33, 33));
        button->setImage(phone::imageNamed(image));
        button->setAccessibilityLabel(label);
        // The action is captured by value because the button keeps it after this helper and its
        // arguments are gone.
        button->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
        root.addSubview(button);
    };
    small(W / 2 - 22 - 33, "selection_like_us", "给我们评分", [this] { likeButtonClick(); });
    small(W / 2 + 22, "selection_follow_us", "关注微信", [this] { weixinButtonClick(); });
    // The notification only reports later messages, so the counts that already exist are fetched
    // here.
    refreshUnreadMessage();
}

void ZRCalendarMoreViewController::refreshUnreadMessage() {
    // The observer is registered in the constructor, so a notification can arrive before
    // viewDidLoad() has made the buttons.
    if (buttons_.size() < 6) return;
    auto& sns = ZRSNSService::sharedService();
    buttons_[3]->setBadgeValue(sns.unreadMessagCounteWithType("like"));
    buttons_[4]->setBadgeValue(sns.unreadMessagCounteWithType("follow"));
}

void ZRCalendarMoreViewController::calendarMorebuttonClick(ZRCalendarMoreButton& button) {
    // Every screen goes on the menu's own stack: the home screen's lies under the menu.
    auto* nav = navigationController();
    std::shared_ptr<phone::ViewController> next;
    switch (button.tag()) {
    case 0: next = std::make_shared<ZRTimeLineViewController>(); break;
    case 1:
        // The run records live above the calendar's layer: the shell's route pushes them here.
        if (nav) ZRHomeRouter::shared().open(ZRRoute::RunRecords{.navigation = nav});
        // The route does the pushing itself, so the shared push at the end must be skipped.
        return;
    case 2: next = std::make_shared<ZRSettingViewController>(); break;
    case 3:
        // The count is reset in the service as well as on the badge; clearing the badge alone
        // would let the next refresh bring the old number back. The "follow" count is not touched
        // here when the friends screen opens.
        ZRSNSService::sharedService().resetUnreadMessageCountWithType("like");
        button.setBadgeValue(0);
        next = std::make_shared<ZRGainPraiseVC>();
        break;
    case 4: next = std::make_shared<ZRFriendsVC>(); break;
    case 5:
        ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RankListButtonClick);
        next = std::make_shared<ZRRankingListVC>();
        break;
    default: return;
    }
    // Without a navigation controller the chosen screen is simply dropped, although the side
    // effects of its case have already happened.
    if (nav) nav->pushViewController(next, true);
}

void ZRCalendarMoreViewController::likeButtonClick() {
    phone::Application::shared().openURL(ZRAppConfig::settings().appReviewURL);
}

void ZRCalendarMoreViewController::weixinButtonClick() {
    // The account name goes on the pasteboard first, so it is ready to paste by the time the block
    // runs. The menu closes whether or not a block is set.
    phone::Pasteboard::general().setString(ZRAppConfig::settings().wechatAccountName);
    if (jumpWechatBlock) jumpWechatBlock();
    dismiss();
}

void ZRCalendarMoreViewController::dismiss() {
    // The menu is presented as the root of its own navigation controller.
    phone::ViewController* presented = navigationController() ? static_cast<phone::ViewController*>(navigationController()) : this;
    // The check makes the call harmless when nothing is presenting the menu. Dismissing the
    // navigation controller takes along any screens pushed on top of it.
    if (presented->presentingViewController()) presented->dismissViewControllerAnimated(true);
}
