#pragma once
// One chart page of the weight statistics: the weight chart of that page's weigh-ins, drawn
// and animated anew each time the cell is configured.
#include <memory>
#include <vector>

#include "phone/ui/CollectionView.h"

class ZRWeightChartLineView;
class ZRWeightResult;

class ZRWeightStatisticalCollectionViewCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "ZRWeightStatisticalCollectionViewCell";
    using phone::CollectionViewCell::CollectionViewCell;

    double maxWeightValue = 0;
    double minWeightValue = 0;
    const std::shared_ptr<ZRWeightChartLineView>& weightChartLineView() const { return chart_; }

    // The chart page `page` of the weigh-ins.
    void initChartLineView(int64_t page, const std::vector<std::shared_ptr<ZRWeightResult>>& entries);

private:
    std::shared_ptr<ZRWeightChartLineView> chart_;
};
