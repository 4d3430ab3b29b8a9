#pragma once
// The weight entry panel: a ruler picks today's weight, the panel shows it with its BMI and
// verdict, a tab shows the target weight (or invites to set one), and "记录体重" hands the
// weight (one decimal) to its opener. The panel stores nothing itself. Main thread.
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"

class ZRRuleView;

class ZRWeightView : public phone::View, public phone::ScrollViewDelegate {
public:
    explicit ZRWeightView(const phone::Rect& frame);
    ~ZRWeightView() override;

    std::function<void(double kg)> recordWeightBtnBlock;
    std::function<void()> cancelBlock;

    double currentWeight() const { return currentWeight_; }
    const std::shared_ptr<phone::View>& contentView() const { return content_; }
    const std::shared_ptr<phone::Button>& targetButton() const { return targetButton_; }
    const std::shared_ptr<phone::Label>& weightLabel() const { return weightLabel_; }
    const std::shared_ptr<phone::Label>& bmiLabel() const { return bmiLabel_; }
    const std::shared_ptr<ZRRuleView>& ruleView() const { return ruler_; }
    const std::shared_ptr<phone::Button>& recordButton() const { return recordButton_; }

    void showInView(phone::View& view);
    void hide();
    void recordBtnClick();
    void targetBtnClick();
    void reload();
    void hideAnimationIsShowTip(bool showTip);
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;

private:
    void updateBMI();
    double currentWeight_ = 0;
    std::shared_ptr<phone::Control> backdrop_;
    std::shared_ptr<phone::View> content_;
    std::shared_ptr<phone::Button> targetButton_, recordButton_;
    std::shared_ptr<phone::Label> caption_, weightLabel_, bmiLabel_;
    std::shared_ptr<ZRRuleView> ruler_;
};
