#pragma once
// The weight page: the shown weight with the target and its BMI above the weight charts, the
// progress towards the target (or the last reached target, the change since the first
// weigh-in, or an invitation to set a target) below them. Its "添加目标" button sends
// "SetWeightTargetFromStatistical" up the responder chain.
#include <memory>

#include "app/stats/ZRCardStatisticalBaseView.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"

class ZRWeightStatisticalView : public ZRCardStatisticalBaseView {
public:
    static constexpr const char* kSetTargetEvent = "SetWeightTargetFromStatistical";

    explicit ZRWeightStatisticalView(const phone::Rect& frame);

    const std::shared_ptr<phone::ImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<phone::Label>& weightAndTargetLabel() const { return weightAndTargetLabel_; }
    const std::shared_ptr<phone::Label>& bmiLabel() const { return bmiLabel_; }
    const std::shared_ptr<phone::Label>& dayAndWeightAndTargetLabel() const { return dayAndWeightAndTargetLabel_; }
    const std::shared_ptr<phone::Label>& dayAndWeightLabel() const { return dayAndWeightLabel_; }
    const std::shared_ptr<phone::Label>& neverPunchWeightLabel() const { return neverPunchWeightLabel_; }
    const std::shared_ptr<phone::View>& setTargetView() const { return setTargetView_; }
    const std::shared_ptr<phone::Button>& setTargetButton() const { return setTargetButton_; }

    // The chart page index is not used for the texts: they follow the current data.
    void setTopLabels(size_t page);
    void setButtomLabels(size_t page);
    void setTargetBtn();
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

private:
    void initData();
    void setUpGoToSetTargetView();
    void setUpSubViews();
    std::shared_ptr<phone::ImageView> logoImageView_;
    std::shared_ptr<phone::Label> weightAndTargetLabel_, bmiLabel_, dayAndWeightAndTargetLabel_, dayAndWeightLabel_,
        neverPunchWeightLabel_;
    std::shared_ptr<phone::View> setTargetView_;
    std::shared_ptr<phone::Button> setTargetButton_;
};
