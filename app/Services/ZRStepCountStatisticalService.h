#pragma once
// The step-count tab's figures: per week page the daily steps and step targets of the walking
// card, the days the target was reached, the week's total steps and walking distance. Computed
// on first read and kept until clearAllProperty (the statistics screen clears on leaving).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services/ZRStatisticalService.h"

class ZRStepCountStatisticalService : public ZRStatisticalService {
public:
    static ZRStepCountStatisticalService& shareInstance();

    const std::vector<DatePage>& dateArr();
    // Per day: the walk result's target (10000 without a walk check-in) / steps (0 without).
    const phone::Json& targetArr();
    const phone::Json& sourceDataArr();
    // Per page: the week's days whose steps reached that day's target.
    const std::vector<int64_t>& arriveTargetCountArr();
    // Per page: the week's total steps.
    const std::vector<int64_t>& avgStepCountArr();
    // Per page: the week's walking distance in metres.
    const std::vector<double>& perWeekTotalDistanceArr();
    const std::vector<std::shared_ptr<ZRCalendarCard>>& allWalkCards();
    // Day string -> walk card; a later card of one day replaces an earlier one.
    const std::map<std::string, std::shared_ptr<ZRCalendarCard>>& date_card_dic();
    std::map<std::string, std::shared_ptr<ZRCalendarCard>> creatDictionaryByDateKeyCardValueWithCards();

    // The joints of the value pages rewritten on a scale that spans values and targets alike.
    static phone::Json reconstructionDataArr(const phone::Json& pages, const phone::Json& targets, double plotHeight);
    phone::Json reconstructionDataArr(const phone::Json& pages, const phone::Json& targets) {
        return reconstructionDataArr(pages, targets, chartPlotHeight());
    }

    void clearAllProperty() override;

private:
    ZRStepCountStatisticalService() = default;
    std::optional<std::vector<DatePage>> dateArr_;
    std::optional<phone::Json> targetArr_, sourceDataArr_;
    std::optional<std::vector<int64_t>> arriveTargetCountArr_, avgStepCountArr_;
    std::optional<std::vector<double>> perWeekTotalDistanceArr_;
    std::optional<std::vector<std::shared_ptr<ZRCalendarCard>>> allWalkCards_;
    std::optional<std::map<std::string, std::shared_ptr<ZRCalendarCard>>> dateCardDic_;
};
