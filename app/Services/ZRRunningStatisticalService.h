#pragma once
// The running tab's figures: per week page the daily run distance (km, a run counting on the day
// it ends), the runs of each day and the week's average distance. Computed on first read and
// kept until clearAllProperty.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services/ZRStatisticalService.h"

class ZRRunningResult;

class ZRRunningStatisticalService : public ZRStatisticalService {
public:
    using DayRuns = std::vector<std::shared_ptr<ZRRunningResult>>;

    static ZRRunningStatisticalService& shareInstance();

    const std::vector<DatePage>& dateArr();
    const phone::Json& sourceDataArr();
    // Per page, per day: that day's runs (empty for none).
    const std::vector<std::vector<DayRuns>>& allRunningResultArr();
    const std::vector<double>& avgRunningDistanceArr();
    // The runs of more than 0 km, earliest first.
    const std::vector<std::shared_ptr<ZRRunningResult>>& allRunResults();
    const std::map<std::string, double>& dayDistanceDic();
    const std::map<std::string, DayRuns>& dayRunningCardArrDic();

    // The day string of the day a run ends.
    static std::string dayOfRun(const ZRRunningResult& run);

    void clearAllProperty() override;

private:
    ZRRunningStatisticalService() = default;
    std::optional<std::vector<DatePage>> dateArr_;
    std::optional<phone::Json> sourceDataArr_;
    std::optional<std::vector<std::vector<DayRuns>>> allRunningResultArr_;
    std::optional<std::vector<double>> avgRunningDistanceArr_;
    std::optional<std::vector<std::shared_ptr<ZRRunningResult>>> allRunResults_;
    std::optional<std::map<std::string, double>> dayDistanceDic_;
    std::optional<std::map<std::string, DayRuns>> dayRunningCardArrDic_;
};
