#pragma once
// The weight target setting screen: the current and the target weight on two rulers, the
// target from today to an end day picked on a sheet, and the total and weekly change it asks
// for. Saving stores the target and records the current weight as today's weigh-in; a target the
// database refuses leaves the page as it is. Main thread.
#include <memory>

#include "app/Foundation/ZRBaseViewController.h"
#include "phone/foundation/Date.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"

class ZRRuleView;
class ZRDateSelectView;

class ZRTargetWeightViewController1 : public ZRBaseViewController, public phone::ScrollViewDelegate {
public:
    static constexpr const char* kSameWeightText = "设置的目标和当前体重一致了！";

    ~ZRTargetWeightViewController1() override;

    int32_t fromPage = 0;
    bool isNeedBackToCalendar = false;
    // True: saving goes back one screen; false: it closes the weight panel and goes to the root.
    bool isSettingVC = false;

    double currentWeight() const { return currentWeight_; }
    phone::Date startDate() const { return startDate_; }
    phone::Date endDate() const { return endDate_; }
    const std::shared_ptr<ZRRuleView>& currentWeightRuleView() const { return currentWeightRuleView_; }
    const std::shared_ptr<ZRRuleView>& weightView() const { return weightView_; }
    const std::shared_ptr<phone::Label>& currentValueLabel() const { return currentValueLabel_; }
    const std::shared_ptr<phone::Label>& targetValueLabel() const { return targetValueLabel_; }
    const std::shared_ptr<phone::Label>& startTimeLabel() const { return startTimeLabel_; }
    const std::shared_ptr<phone::Label>& endTimeLabel() const { return endTimeLabel_; }
    const std::shared_ptr<phone::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<phone::Label>& desLabel2() const { return desLabel2_; }
    const std::shared_ptr<phone::Label>& desLabel3() const { return desLabel3_; }
    const std::shared_ptr<ZRDateSelectView>& dateSelectView() const { return dateSelectView_; }
    const std::shared_ptr<phone::Control>& endRow() const { return endRow_; }

    void viewDidLoad() override;
    void setTarget();
    void backBtnClick();
    void endViewClick();
    // Opens the day picker for the start (true) or the end day, preset to the day shown.
    void showDateSelectViewIsStartTime(bool isStartTime);
    void hideDateSelectView();
    void dealWithCompleteClick(phone::Date date, bool isStartTime);
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    void setDesLabelText();

private:
    void buildTopBar();
    std::shared_ptr<phone::View> buildWeightCard(double top, double height, const char* caption,
                                                 std::shared_ptr<phone::Label>& value, std::shared_ptr<ZRRuleView>& ruler,
                                                 bool withRange);
    void buildDateCard(double top);

    double currentWeight_ = 0;
    phone::Date startDate_, endDate_;
    double barHeight_ = 0;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<phone::View> currentCard_, targetCard_, dateCard_;
    std::shared_ptr<ZRRuleView> currentWeightRuleView_, weightView_;
    std::shared_ptr<phone::Label> currentValueLabel_, targetValueLabel_, startTimeLabel_, endTimeLabel_, desLabel_,
        desLabel2_, desLabel3_;
    std::shared_ptr<phone::Control> endRow_, cover_;
    std::shared_ptr<ZRDateSelectView> dateSelectView_;
};
