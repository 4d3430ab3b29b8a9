#pragma once
// The step-count page: the days the step target was reached above the chart, the week's total
// steps and its distance equivalent below it (or a tip when the week has none).
#include <memory>
#include <vector>

#include "app/stats/ZRCardStatisticalBaseView.h"
#include "phone/ui/ImageView.h"

class ZRStepCountStatisticalView : public ZRCardStatisticalBaseView {
public:
    explicit ZRStepCountStatisticalView(const phone::Rect& frame);

    std::vector<int64_t> arriveTargetCountArr;
    std::vector<int64_t> avgStepCountArr;
    std::vector<double> perWeekTotalDistanceArr;  // metres

    const std::shared_ptr<phone::ImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<phone::Label>& finishCountLabel() const { return finishCountLabel_; }
    const std::shared_ptr<phone::Label>& avgStepCountLabel() const { return avgStepCountLabel_; }
    const std::shared_ptr<phone::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<phone::Label>& tipLabel() const { return tipLabel_; }

    void setUpFinishCountLabel(size_t week);
    void setUpAvgStepCountLabel(size_t week);
    void setUpDesLabel(size_t week);
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

private:
    void setUpSubviews();
    void initData();
    std::shared_ptr<phone::ImageView> logoImageView_;
    std::shared_ptr<phone::Label> finishCountLabel_, avgStepCountLabel_, desLabel_, tipLabel_;
};
