#pragma once
// The running page: the week's run count and distance above the chart, the week's longest run
// and best pace below it.
#include <memory>
#include <string>
#include <vector>

#include "app/Services/ZRRunningStatisticalService.h"
#include "app/stats/ZRCardStatisticalBaseView.h"
#include "phone/ui/ImageView.h"

class ZRRunningStatisticalView : public ZRCardStatisticalBaseView {
public:
    using Week = std::vector<ZRRunningStatisticalService::DayRuns>;

    explicit ZRRunningStatisticalView(const phone::Rect& frame);

    // Derives the three per-week lists below; the list itself is not kept.
    void setAllRunningResultArr(const std::vector<Week>& weeks);
    std::vector<int64_t> runningCountArr;
    std::vector<std::string> maxSpeedArr;  // the week's best pace text, "" without runs
    std::vector<double> maxDistaceArr;     // km

    const std::shared_ptr<phone::ImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<phone::Label>& countAndDistanceLabel() const { return countAndDistanceLabel_; }
    const std::shared_ptr<phone::Label>& speedLabel() const { return speedLabel_; }
    const std::shared_ptr<phone::Label>& maxDistanceLabel() const { return maxDistanceLabel_; }
    const std::shared_ptr<phone::Label>& noDataTipLabel() const { return noDataTipLabel_; }

    static int64_t countRunningTimes(const Week& week);
    static double sortMaxDistance(const Week& week);
    static std::string sortBestSpeed(const Week& week);
    void setUpCountAndDistanceLabel(size_t week);
    void setUpSpeedAndMaxDistance(size_t week);
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

private:
    void setUpSubviews();
    void initData();
    std::shared_ptr<phone::ImageView> logoImageView_;
    std::shared_ptr<phone::Label> countAndDistanceLabel_, speedLabel_, maxDistanceLabel_, noDataTipLabel_;
};
