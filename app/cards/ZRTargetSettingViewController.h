#pragma once
// The target editor ("目标设置"): how many days a week a card is to be punched, and whether,
// at which hour and on which weekdays to be reminded. It creates or changes the card's target
// through the card service; the reminder travels with the target to the server.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/foundation/NotificationCenter.h"

class ZRCalendarCard;
class ZRCardTarget;
class ZRCustomCard;
class ZRSettingBottomView;
class ZRSettingMiddleView;

class ZRTargetSettingViewController : public ZRNavigationViewController {
public:
    static constexpr const char* kSaveSuccessNotification = "ZRSettingTargetCardSaveSuccess";
    static constexpr const char* kGoBackNotification = "ZRSettingTargetCardVCGoBack";
    static constexpr const char* kNetworkMessage = "网络有点问题哦…";

    ~ZRTargetSettingViewController() override;

    // The card whose target is set: a catalogue calendar card or a custom card.
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::shared_ptr<ZRCustomCard> customCard;
    bool isManageVC = false;
    bool isSearchVC = false;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    void showRightButtonAction(phone::Button& sender) override;

    const std::string& dayCount() const { return dayCount_; }
    const std::string& clockTime() const { return clockTime_; }
    const std::vector<std::string>& weekdays() const { return weekdays_; }
    bool isClock() const { return isClock_; }
    bool isChange() const { return isChange_; }
    ZRSettingMiddleView* middleView() const { return middleView_.get(); }
    ZRSettingBottomView* bottomView() const { return bottomView_.get(); }

private:
    std::shared_ptr<ZRCardTarget> cardTarget() const;
    std::string cardId() const;
    void addTarget(const std::shared_ptr<ZRCardTarget>& target);
    void updateTarget(const std::shared_ptr<ZRCardTarget>& target);
    void leave();

    std::string dayCount_ = "4";
    std::string clockTime_ = "21:00";
    std::vector<std::string> weekdays_{"1", "2", "3", "4", "5"};
    bool isClock_ = false;
    bool isChange_ = false;
    std::shared_ptr<ZRSettingMiddleView> middleView_;
    std::shared_ptr<ZRSettingBottomView> bottomView_;
    std::vector<phone::ObserverToken> observers_;
};
