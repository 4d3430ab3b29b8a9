#pragma once
// The weight tab's figures: the weigh-ins seven to a chart page (each page after the first
// starts with the previous page's last entry, each before the last ends with the next page's
// first) and the chart's bounds. Read afresh on every call.
#include <memory>
#include <vector>

#include "app/Services/ZRStatisticalService.h"

class ZRWeightResult;

class ZRWeightStatisticalService : public ZRStatisticalService {
public:
    static ZRWeightStatisticalService& shareInstance();

    // Pages of weigh-ins: page 0 entries 0-7, a middle page i entries 7i-1 .. 7i+7, the last page
    // i entries 7i-1 .. N-1.
    std::vector<std::vector<std::shared_ptr<ZRWeightResult>>> weightDataArr();
    // The weight cards earliest first; without any, one unstored card carrying the profile weight
    // on the account's creation day.
    std::vector<std::shared_ptr<ZRCalendarCard>> weightCards();
    // The greatest (least) of 0 (9999), every weigh-in and the current target's two weights.
    double getMaxWeightValue();
    double getMinWeightValue();

    void clearAllProperty() override;

private:
    ZRWeightStatisticalService() = default;
};
