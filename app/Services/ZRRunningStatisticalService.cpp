/*
 * Computes the running figures in a chain of caches filled on demand. allRunResults loads the
 * runs, two maps group them by day string, and dateArr lays out the week pages from the first run
 * to now. The page getters look up a page's days in one of the maps, and the averages come from
 * the distance pages. The getters return references into the optionals, which clearAllProperty
 * empties together, so a caller must not keep one across a clear.
 */
#include "app/Services/ZRRunningStatisticalService.h"

#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"

ZRRunningStatisticalService& ZRRunningStatisticalService::shareInstance() {
    static ZRRunningStatisticalService service;
    return service;
}

std::string ZRRunningStatisticalService::dayOfRun(const ZRRunningResult& run) {
    auto& helper = ZRDateHelper::sharedHelper();
    // endTime is in milliseconds, Date takes seconds. A run from 23:50 to 00:20 counts in full on
    // the second day. The string has to match the page entries, which are the keys looked up in
    // both maps.
    return helper.dayStringWithDate(helper.beginTimeCurrentDate(phone::Date(run.endTime / 1000)));
}

const std::vector<std::shared_ptr<ZRRunningResult>>& ZRRunningStatisticalService::allRunResults() {
    // A load that gives no value is cached as an empty list, so the run service is not asked again
    // until clearAllProperty.
    if (!allRunResults_) allRunResults_ = ZRRunService::sharedService().allRuninngResults().value_or(std::vector<std::shared_ptr<ZRRunningResult>>{});
    return *allRunResults_;
}

const std::map<std::string, double>& ZRRunningStatisticalService::dayDistanceDic() {
    if (!dayDistanceDic_) {
        std::map<std::string, double> out;
        for (const auto& run : allRunResults()) out[dayOfRun(*run)] += run->distance;
        dayDistanceDic_ = std::move(out);
    }
    return *dayDistanceDic_;
}

const std::map<std::string, ZRRunningStatisticalService::DayRuns>& ZRRunningStatisticalService::dayRunningCardArrDic() {
    if (!dayRunningCardArrDic_) {
        std::map<std::string, DayRuns> out;
        for (const auto& run : allRunResults()) out[dayOfRun(*run)].push_back(run);
        dayRunningCardArrDic_ = std::move(out);
    }
    return *dayRunningCardArrDic_;
}

const std::vector<ZRStatisticalService::DatePage>& ZRRunningStatisticalService::dateArr() {
    if (!dateArr_) {
        auto& helper = ZRDateHelper::sharedHelper();
        phone::Date first = helper.beginTimeCurrentDate(phone::Date::now());
        // front() is taken as the earliest run and sets the first page; with no runs the window
        // starts today.
        if (!allRunResults().empty())
            first = helper.beginTimeCurrentDate(phone::Date(allRunResults().front()->endTime / 1000));
        dateArr_ = weekPagesFrom(first, phone::Date::now());
    }
    return *dateArr_;
}

const phone::Json& ZRRunningStatisticalService::sourceDataArr() {
    if (!sourceDataArr_) {
        phone::Json pages = phone::Json::array();
        const auto& dic = dayDistanceDic();
        for (const auto& page : dateArr()) {
            phone::Json values = phone::Json::array();
            for (const auto& day : page) {
                auto it = dic.find(day);
                values.push_back(it == dic.end() ? 0.0 : it->second);
            }
            pages.push_back(std::move(values));
        }
        sourceDataArr_ = std::move(pages);
    }
    return *sourceDataArr_;
}

const std::vector<std::vector<ZRRunningStatisticalService::DayRuns>>& ZRRunningStatisticalService::allRunningResultArr() {
    if (!allRunningResultArr_) {
        std::vector<std::vector<DayRuns>> out;
        const auto& dic = dayRunningCardArrDic();
        for (const auto& page : dateArr()) {
            std::vector<DayRuns> days;
            for (const auto& day : page) {
                auto it = dic.find(day);
                days.push_back(it == dic.end() ? DayRuns{} : it->second);
            }
            out.push_back(std::move(days));
        }
        allRunningResultArr_ = std::move(out);
    }
    return *allRunningResultArr_;
}

const std::vector<double>& ZRRunningStatisticalService::avgRunningDistanceArr() {
    if (!avgRunningDistanceArr_) {
        std::vector<double> out;
        const auto& values = sourceDataArr();
        for (const auto& page : values) {
            // Element 0, and element 8 of a full page, belong to neighbouring weeks. A full page
            // divides by 7, days without a run included; an unfinished week of [5, 3, 0, 6] gives
            // (3 + 0 + 6) / 3 = 3.
            size_t n = page.size() == 9 ? 8 : page.size();
            double sum = 0;
            for (size_t i = 1; i < n; ++i) sum += valueOf(page[i]);
            out.push_back(n > 1 ? sum / static_cast<double>(n - 1) : 0);
        }
        avgRunningDistanceArr_ = std::move(out);
    }
    return *avgRunningDistanceArr_;
}

void ZRRunningStatisticalService::clearAllProperty() {
    ZRStatisticalService::clearAllProperty();
    dateArr_.reset();
    sourceDataArr_.reset();
    allRunningResultArr_.reset();
    avgRunningDistanceArr_.reset();
    // The runs go together with what was computed from them: a cache left filled would show old
    // runs beside new ones.
    allRunResults_.reset();
    dayDistanceDic_.reset();
    dayRunningCardArrDic_.reset();
}
