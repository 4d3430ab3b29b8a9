/*
 * Edits one target and saves it as a new one or over the present one, depending on isManageVC. The
 * controls report through notifications, whose values collect in dayCount_, weekdays_, clockTime_
 * and isClock_; saving builds the target from these fields and not from the views. The card and
 * the mode must be set before the view loads. A successful save posts kSaveSuccessNotification and
 * then navigates away where it can; a failed one shows a message and leaves the editor open.
 */
#include "app/cards/ZRTargetSettingViewController.h"

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRSegmentView.h"
#include "app/cards/ZRSettingBottomView.h"
#include "app/cards/ZRSettingMiddleView.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"

namespace {

// A failed request says the network failed, but for a change the phone could not store, which
// says so.
void failedTargetRequest(const phone::Error& error) {
    // Uses no controller, so it serves both requests even when the editor is gone.
    phone::ProgressHUD::dismiss();
    ZRHUD::showWithStatus(ZRCardService::isNotSavedError(error) ? error.message
                                                                : ZRTargetSettingViewController::kNetworkMessage);
}

}  // namespace

// The observer blocks capture this, so they must be removed before it goes.
ZRTargetSettingViewController::~ZRTargetSettingViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
}

// calendarCard wins when both cards are set, even if it has no target; cardId uses the same order,
// so both describe the same card.
std::shared_ptr<ZRCardTarget> ZRTargetSettingViewController::cardTarget() const {
    return calendarCard ? calendarCard->target : (customCard ? customCard->target : nullptr);
}

std::string ZRTargetSettingViewController::cardId() const {
    return calendarCard ? calendarCard->cardId : (customCard ? customCard->cardId : "");
}

void ZRTargetSettingViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("目标设置");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setRightButtonTitle("保存");
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));

    // The observers come before the views, so values that the controls post while being built or
    // filled are not lost.
    auto& nc = phone::NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(ZRSegmentView::kReturnDayNumNotification, [this](const phone::Notification& n) {
        if (auto d = n.objectAs<std::string>()) dayCount_ = *d;
    }));
    observers_.push_back(nc.addObserver(ZRSegmentView::kReturnWeekArrNotification, [this](const phone::Notification& n) {
        if (auto w = n.objectAs<std::vector<std::string>>()) weekdays_ = *w;
    }));
    observers_.push_back(
        nc.addObserver(ZRSegmentView::kIsChangeNotification, [this](const phone::Notification&) { isChange_ = true; }));
    observers_.push_back(nc.addObserver(ZRSettingBottomView::kTimeStringNotification, [this](const phone::Notification& n) {
        if (auto t = n.objectAs<std::string>()) clockTime_ = *t;
    }));
    observers_.push_back(nc.addObserver(ZRSettingBottomView::kIsClockNotification, [this](const phone::Notification& n) {
        auto v = n.objectAs<std::string>();
        // A missing payload counts as off here, unlike in the blocks above, where it keeps the
        // former value.
        isClock_ = v && *v == "打开";
    }));

    const double W = view()->bounds().width();
    const double h = ZRSettingMiddleView::heightForScreenWidth(W);
    middleView_ = std::make_shared<ZRSettingMiddleView>(phone::Rect(0, 74, W, h));
    view()->addSubview(middleView_);
    bottomView_ = std::make_shared<ZRSettingBottomView>(phone::Rect(0, middleView_->frame().maxY(), W, h + 80));
    view()->addSubview(bottomView_);
    bottomView_->switchItem()->setIsSwirchOn(false);

    if (isManageVC) {
        auto target = cardTarget();
        // A card without a target: no day chosen, the reminder off.
        dayCount_ = target ? std::to_string(target->numberOfWeekDays) : "0";
        // Time and weekdays are loaded when the reminder is on; otherwise both fields keep what
        // they had.
        if (target && target->isClock) {
            bottomView_->switchItem()->setIsSwirchOn(true);
            clockTime_ = target->clockTime;
            weekdays_.clear();
            std::string part;
            // The added comma flushes the last part inside the loop: "1,3" becomes "1,3," and
            // gives "1" and "3". An empty text gives no parts.
            for (char ch : target->weekDays + ",") {
                if (ch == ',') {
                    if (!part.empty()) weekdays_.push_back(part);
                    part.clear();
                } else {
                    part += ch;
                }
            }
            bottomView_->segmentView()->setWeekdays(weekdays_);
        }
    }
    middleView_->segmentView()->setCardDays(dayCount_);
    bottomView_->setTimeString(clockTime_);
    // Filling the controls may have raised the flag; clearing it last makes the back button ask
    // about the user's changes alone.
    isChange_ = false;
}

void ZRTargetSettingViewController::leave() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRTargetSettingViewController::showLeftButtonAction(phone::Button&) {
    if (!isChange_) {
        leave();
        return;
    }
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("不保存目标的修改么？", "不保存", std::string("点错了"), [weak] {
        if (auto self = std::static_pointer_cast<ZRTargetSettingViewController>(weak.lock())) self->leave();
    })->present();
}

void ZRTargetSettingViewController::showRightButtonAction(phone::Button&) {
    isChange_ = false;
    if (cardId().empty()) return;
    // A fresh object, so the card's present target is not touched here while the request runs or
    // if it fails.
    auto target = std::make_shared<ZRCardTarget>();
    // Text that does not start with a number, the empty one included, gives 0 days.
    target->numberOfWeekDays = std::atoll(dayCount_.c_str());
    target->clockTime = clockTime_;
    std::string joined;
    // The reverse of the split in viewDidLoad: "1" and "3" join to "1,3", an empty list to an
    // empty text.
    for (const auto& d : weekdays_) joined += (joined.empty() ? "" : ",") + d;
    target->weekDays = joined;
    target->setDate(phone::Date::now());
    target->isClock = isClock_;
    if (isManageVC) {
        // The old ids tie the save to the present target; a card without one goes the same way
        // with the card's id alone.
        if (auto old = cardTarget()) {
            target->targetId = old->targetId;
            target->cardId = old->cardId;
        } else {
            target->cardId = cardId();
        }
        updateTarget(target);
        return;
    }
    target->cardId = cardId();
    // The question comes for a card that is not a common one yet, since the target would make it
    // one. The alert holds the target built at the tap, so that is what gets saved.
    if (ZRCardService::sharedService().isCommonCard(target->cardId)) {
        addTarget(target);
        return;
    }
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("设置目标后，卡片将变为你的常用卡", "确定", std::string("取消"), [weak, target] {
        if (auto self = std::static_pointer_cast<ZRTargetSettingViewController>(weak.lock())) self->addTarget(target);
    })->present();
}

void ZRTargetSettingViewController::updateTarget(const std::shared_ptr<ZRCardTarget>& target) {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    phone::ProgressHUD::show();
    ZRCardService::sharedService().updateCardTarget(
        target,
        [weak] {
            phone::ProgressHUD::dismiss();
            // Posted before leaving, so the target list hears of the save before it is shown
            // again, and posted even if the editor is gone.
            phone::NotificationCenter::defaultCenter().post(kSaveSuccessNotification);
            if (auto self = std::static_pointer_cast<ZRTargetSettingViewController>(weak.lock())) self->leave();
        },
        failedTargetRequest);
}

// A save ends in one of three ways: for isSearchVC the navigation controller is dismissed,
// otherwise it pops back to the target list, and with no target list in the stack the editor
// stays.
void ZRTargetSettingViewController::addTarget(const std::shared_ptr<ZRCardTarget>& target) {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    phone::ProgressHUD::show();
    ZRCardService::sharedService().addCardTarget(
        target,
        [weak] {
            phone::ProgressHUD::dismiss();
            phone::NotificationCenter::defaultCenter().post(kSaveSuccessNotification);
            auto self = std::static_pointer_cast<ZRTargetSettingViewController>(weak.lock());
            if (!self) return;
            auto* nav = self->navigationController();
            if (!nav) return;
            if (self->isSearchVC) {
                nav->dismissViewControllerAnimated(false, [] {
                    // Left to the completion block, which captures nothing and so does not depend
                    // on the editor still being there.
                    phone::NotificationCenter::defaultCenter().post(kGoBackNotification);
                });
                return;
            }
            const auto& stack = nav->viewControllers();
            // Searched from the top down, so the nearest target list is taken; the return ends the
            // walk, as the pop changes the stack.
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                if (dynamic_cast<ZRTargetManageViewController*>(it->get())) {
                    nav->popToViewController(it->get(), true);
                    return;
                }
        },
        failedTargetRequest);
}
