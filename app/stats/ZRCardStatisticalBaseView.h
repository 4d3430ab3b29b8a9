#pragma once
// A page of the statistics screen: a title and date band on top, a horizontally paging
// collection of week charts (weight pages: weight charts) in the middle, a band of texts below
// that the kind's page fills, all ending 60 points above the screen's bottom where the tab bar
// lies. Every layout pass shows the newest (last) week. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "app/Services/ZRStatisticalService.h"
#include "phone/foundation/Json.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRWeightResult;

class ZRCardStatisticalBaseView : public phone::View,
                                  public phone::CollectionViewDataSource,
                                  public phone::CollectionViewDelegate {
public:
    using WeightPages = std::vector<std::vector<std::shared_ptr<ZRWeightResult>>>;

    explicit ZRCardStatisticalBaseView(const phone::Rect& frame);
    ~ZRCardStatisticalBaseView() override;

    uint64_t statisticalType = 0;  // 0 calorie, 1 running, 2 step count
    bool isWeightPage() const { return isWeightPage_; }
    void setIsWeightPage(bool weightPage);

    // One value page per week; the step page's joints are rewritten with its targets (set
    // statisticalType and targetStepCountArr first).
    const phone::Json& sourceDataArr() const { return sourceDataArr_; }
    void setSourceDataArr(const phone::Json& pages);
    std::vector<ZRStatisticalService::DatePage> dateArr;
    phone::Json targetStepCountArr;
    std::vector<double> avgRunningDistanceArr;
    std::vector<double> avgCalorieArr;
    const WeightPages& weightDataArr() const { return weightDataArr_; }
    void setWeightDataArr(const WeightPages& pages);
    double maxWeightValue = 0;
    double minWeightValue = 0;

    const std::shared_ptr<phone::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<phone::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<phone::View>& topView() const { return topView_; }
    const std::shared_ptr<phone::View>& ceterView() const { return ceterView_; }
    const std::shared_ptr<phone::View>& buttomView() const { return buttomView_; }
    const std::shared_ptr<phone::CollectionView>& collectionView() const { return collectionView_; }

    // "yyyy.MM.dd~yyyy.MM.dd" of the week (Monday to Sunday, or to its last listed day).
    void setUpDateLabel(size_t index);
    static std::shared_ptr<phone::Label> createLabelWith(const phone::Rect& frame, double fontSize, const phone::Color& color);
    // The week shown after a swipe of the week collection: ceil(offset / W).
    size_t pageIndexOfCollection() const;

    int numberOfItemsInSection(phone::CollectionView&, int section) override;
    phone::CollectionViewCellPtr cellForItemAtIndexPath(phone::CollectionView& view, const phone::IndexPath& indexPath) override;
    std::optional<phone::Size> sizeForItemAtIndexPath(phone::CollectionView&, const phone::IndexPath&) override;
    void layoutSubviews() override;

protected:
    void setUpSubViews(const phone::Rect& frame);

    std::shared_ptr<phone::Label> titleLabel_, dateLabel_;
    std::shared_ptr<phone::View> topView_, ceterView_, buttomView_;
    std::shared_ptr<phone::CollectionView> collectionView_;

private:
    void registerCells();
    bool isWeightPage_ = false;
    phone::Json sourceDataArr_ = phone::Json::array();
    WeightPages weightDataArr_;
};
