#pragma once
// The weight target overview: the stored target's weight, its start and end days and its
// length, with a button to the weight curve and one to set a new target (after a confirm).
// Reads the target again each time it comes on screen. Main thread.
#include <memory>

#include "app/Foundation/ZRBaseViewController.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"

class ZRWeightTarget;

class ZRTargetWeightViewController2 : public ZRBaseViewController {
public:
    static constexpr const char* kChangeMessage = "修改目标后将重新计算体重周期，确定要重头再来？";

    bool isSettingVC = false;

    const std::shared_ptr<ZRWeightTarget>& target() const { return target_; }
    const std::shared_ptr<phone::Label>& targetValueLabel() const { return targetValueLabel_; }
    const std::shared_ptr<phone::Label>& startTimeLabel() const { return startTimeLabel_; }
    const std::shared_ptr<phone::Label>& endTimeLabel() const { return endTimeLabel_; }
    const std::shared_ptr<phone::Label>& currentDayToStartDaysLabel() const { return currentDayToStartDaysLabel_; }
    const std::shared_ptr<phone::Button>& statisticalButton() const { return statisticalButton_; }
    const std::shared_ptr<phone::Button>& setTargetButton() const { return setTargetButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backBtnClick();
    void setTarget();
    void statisticalBtnClick();
    // "%ld天后" of the target's whole days, or "目标已过期" for none.
    static std::string lengthText(const ZRWeightTarget& target);

private:
    void initData();
    void refresh();
    std::shared_ptr<ZRWeightTarget> target_;
    std::shared_ptr<phone::Label> targetValueLabel_, startTimeLabel_, endTimeLabel_, currentDayToStartDaysLabel_;
    std::shared_ptr<phone::Button> statisticalButton_, setTargetButton_;
};
