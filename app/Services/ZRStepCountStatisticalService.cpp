/*
 * Computes the step chart's pages and weekly sums from the walk check-ins, in caches filled on
 * first read. allWalkCards supplies both the day map and the window's first day; the daily pages
 * and the sums then walk dateArr and look up its day strings in that map. reconstructionDataArr
 * stands apart from the caches: it takes value and target pages and returns the value pages with
 * their joints converted to the neighbouring scale. References from the getters last until
 * clearAllProperty.
 */
#include "app/Services/ZRStepCountStatisticalService.h"

#include <algorithm>

#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWalkResult.h"

namespace {
constexpr int64_t kStepDefaultTarget = 10000;
constexpr float kStepChartMargin = 40;

struct StepScale {
    float top;
    float span;
};

// Values and targets share one scale; a page where both are flat (stored targets of 0) falls
// back to the calorie chart's 2000, so its points stay finite.
StepScale stepScaleOf(const phone::Json& values, const phone::Json& targets) {
    // With steps up to 8000 and a target of 10000 the top is 10000; the lower bound is 0 unless a
    // value is negative, so the span is 10000 too.
    float top = static_cast<float>(std::max(ZRStatisticalService::sortMaxValue(values), ZRStatisticalService::sortMaxValue(targets)));
    float bottom = static_cast<float>(std::min(ZRStatisticalService::sortMinValue(values), ZRStatisticalService::sortMinValue(targets)));
    if (top - bottom == 0) return {2000, 2000};
    return {top, top - bottom};
}

using StepCardsByDay = std::map<std::string, std::shared_ptr<ZRCalendarCard>>;

// One value a day on every page (the joints included), `missing` on a day without a check-in.
template <class Value, class Read>
phone::Json stepDayPagesOf(const std::vector<ZRStatisticalService::DatePage>& pages, const StepCardsByDay& cards,
                           Value missing, Read read) {
    phone::Json out = phone::Json::array();
    for (const auto& page : pages) {
        phone::Json values = phone::Json::array();
        for (const auto& day : page) {
            auto it = cards.find(day);
            // The joints are looked up like other days, so they carry the neighbouring week's
            // values, which reconstructionDataArr can convert. Cards in the map must have a
            // walkResult, as it is dereferenced here.
            values.push_back(it == cards.end() ? missing : read(*it->second->walkResult));
        }
        out.push_back(std::move(values));
    }
    return out;
}

// A sum over each page's own days (`ownDays` of the page) of what a day's check-in adds.
template <class Sum, class Add>
std::vector<Sum> stepWeekSumsOf(const std::vector<ZRStatisticalService::DatePage>& pages, const StepCardsByDay& cards,
                                std::vector<std::string> (*ownDays)(const ZRStatisticalService::DatePage&), Add add) {
    // ownDays comes in as a pointer because ownDaysOf is a protected static member: the derived
    // class may name it, this free function may not. Leaving the joints out keeps a Monday from
    // being summed in two weeks.
    std::vector<Sum> out;
    for (const auto& page : pages) {
        Sum sum = 0;
        for (const auto& day : ownDays(page)) {
            auto it = cards.find(day);
            if (it != cards.end()) sum += add(*it->second->walkResult);
        }
        out.push_back(sum);
    }
    return out;
}
}  // namespace

ZRStepCountStatisticalService& ZRStepCountStatisticalService::shareInstance() {
    static ZRStepCountStatisticalService service;
    return service;
}

const std::vector<std::shared_ptr<ZRCalendarCard>>& ZRStepCountStatisticalService::allWalkCards() {
    if (!allWalkCards_) allWalkCards_ = ZRCardService::sharedService().allWalkCards();
    return *allWalkCards_;
}

std::map<std::string, std::shared_ptr<ZRCalendarCard>> ZRStepCountStatisticalService::creatDictionaryByDateKeyCardValueWithCards() {
    std::map<std::string, std::shared_ptr<ZRCalendarCard>> out;
    // Where two cards share a date, the later one in the list replaces the earlier, so a day
    // contributes one card to pages and sums.
    for (const auto& card : allWalkCards()) out[card->date] = card;
    return out;
}

const std::map<std::string, std::shared_ptr<ZRCalendarCard>>& ZRStepCountStatisticalService::date_card_dic() {
    if (!dateCardDic_) dateCardDic_ = creatDictionaryByDateKeyCardValueWithCards();
    return *dateCardDic_;
}

const std::vector<ZRStatisticalService::DatePage>& ZRStepCountStatisticalService::dateArr() {
    if (!dateArr_) {
        auto& helper = ZRDateHelper::sharedHelper();
        phone::Date today = helper.beginTimeCurrentDate(phone::Date::now());
        // The first check-in's own day, so that one made on a Sunday is a day of its week rather
        // than the joint before the first page; without check-ins the window starts tomorrow.
        phone::Date first = allWalkCards().empty()
                                ? helper.nextDayWithDate(today)
                                : helper.beginTimeCurrentDate(phone::Date(allWalkCards().front()->timeIntervalSince1970));
        // Ending at tomorrow's midnight takes in the whole of today. On a Sunday without check-ins
        // the window from tomorrow holds no page, and the second try in weekPagesFrom yields one
        // page ending today. front() has to be the earliest check-in, or older days get no page.
        dateArr_ = weekPagesFrom(first, helper.nextDayWithDate(today));
    }
    return *dateArr_;
}

const phone::Json& ZRStepCountStatisticalService::targetArr() {
    if (!targetArr_)
        targetArr_ = stepDayPagesOf(dateArr(), date_card_dic(), kStepDefaultTarget,
                                    [](const ZRWalkResult& walk) { return walk.targetValue; });
    return *targetArr_;
}

const phone::Json& ZRStepCountStatisticalService::sourceDataArr() {
    if (!sourceDataArr_)
        sourceDataArr_ = stepDayPagesOf(dateArr(), date_card_dic(), int64_t{0},
                                        [](const ZRWalkResult& walk) { return walk.currentValue; });
    return *sourceDataArr_;
}

const std::vector<int64_t>& ZRStepCountStatisticalService::arriveTargetCountArr() {
    if (!arriveTargetCountArr_)
        arriveTargetCountArr_ = stepWeekSumsOf<int64_t>(dateArr(), date_card_dic(), &ownDaysOf, [](const ZRWalkResult& walk) {
            // Reaching the target exactly counts. A day without a check-in adds nothing, although
            // targetArr shows the default target for it.
            return walk.currentValue >= walk.targetValue ? 1 : 0;
        });
    return *arriveTargetCountArr_;
}

const std::vector<int64_t>& ZRStepCountStatisticalService::avgStepCountArr() {
    if (!avgStepCountArr_)
        avgStepCountArr_ = stepWeekSumsOf<int64_t>(dateArr(), date_card_dic(), &ownDaysOf,
                                                    [](const ZRWalkResult& walk) { return walk.currentValue; });
    return *avgStepCountArr_;
}

const std::vector<double>& ZRStepCountStatisticalService::perWeekTotalDistanceArr() {
    if (!perWeekTotalDistanceArr_)
        perWeekTotalDistanceArr_ = stepWeekSumsOf<double>(dateArr(), date_card_dic(), &ownDaysOf,
                                                          [](const ZRWalkResult& walk) { return walk.distance(); });
    return *perWeekTotalDistanceArr_;
}

phone::Json ZRStepCountStatisticalService::reconstructionDataArr(const phone::Json& pages, const phone::Json& targets,
                                                                 double plotHeight) {
    phone::Json result = phone::Json::array();
    if (!pages.is_array()) return result;
    const float p = static_cast<float>(plotHeight);
    std::vector<StepScale> scales;
    // A page without matching targets is scaled by its values alone.
    for (size_t i = 0; i < pages.size(); ++i)
        scales.push_back(stepScaleOf(pages[i], targets.is_array() && i < targets.size() ? targets[i] : phone::Json::array()));
    auto height = [&](const StepScale& s, float v) { return p / s.span * (s.top - v) + kStepChartMargin; };
    auto value = [&](const StepScale& s, float y) { return s.top - (y - kStepChartMargin) * s.span / p; };
    for (size_t i = 0; i < pages.size(); ++i) {
        phone::Json copy = pages[i];
        // The Monday after is drawn on the next page's scale, so its height there is turned back
        // into a value here: with p = 100 and scales of 20000 there and 10000 here, 10000 lies at
        // 50 + 40 = 90 and becomes 5000. The last page keeps its final element.
        if (copy.is_array() && copy.size() == 9 && i + 1 < pages.size())
            copy.back() = value(scales[i], height(scales[i + 1], static_cast<float>(valueOf(copy.back()))));
        result.push_back(std::move(copy));
    }
    for (size_t i = 1; i < result.size(); ++i) {
        auto& page = result[i];
        if (!page.is_array() || page.empty()) continue;
        // Element 0 is the Sunday of the page before. Joints are stored as numbers here, not as
        // text as in the base class.
        page[0] = value(scales[i], height(scales[i - 1], static_cast<float>(valueOf(page[0]))));
    }
    return result;
}

void ZRStepCountStatisticalService::clearAllProperty() {
    ZRStatisticalService::clearAllProperty();
    dateArr_.reset();
    targetArr_.reset();
    sourceDataArr_.reset();
    arriveTargetCountArr_.reset();
    avgStepCountArr_.reset();
    perWeekTotalDistanceArr_.reset();
    // These two hold the card records themselves and the other caches are computed from them, so
    // all are dropped together and the next read loads afresh.
    allWalkCards_.reset();
    dateCardDic_.reset();
}
