#pragma once
// One week of a statistics page: the week's line chart, rebuilt (and animated anew) each time
// the cell is configured.
#include <memory>

#include "phone/foundation/Json.h"
#include "phone/ui/CollectionView.h"

class ZRChartLineView;

class ZRCardStatisticalCollectionViewCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "ZRCardStatisticalCollectionViewCell";
    using phone::CollectionViewCell::CollectionViewCell;

    uint64_t statisticalType = 0;
    phone::Json targetStepCountArr;  // null on the calorie and running pages
    double avgDistance = 0;
    double avgCalorie = 0;
    const std::shared_ptr<ZRChartLineView>& chartLineView() const { return chartLineView_; }

    void initChartLineView(const phone::Json& values);

private:
    std::shared_ptr<ZRChartLineView> chartLineView_;
};
