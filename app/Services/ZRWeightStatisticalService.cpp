/*
 * Cuts the weigh-ins into overlapping chart pages and finds the bounds between which the chart is
 * drawn. Paging and bounds start from the same card list, which holds at least one card even
 * before the first weigh-in. The bounds also take in the stored target, so its line can fit on the
 * chart.
 */
#include "app/Services/ZRWeightStatisticalService.h"

#include <algorithm>

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRWeightTarget.h"

ZRWeightStatisticalService& ZRWeightStatisticalService::shareInstance() {
    static ZRWeightStatisticalService service;
    return service;
}

std::vector<std::shared_ptr<ZRCalendarCard>> ZRWeightStatisticalService::weightCards() {
    auto cards = ZRCardService::sharedService().allWeightCards();
    if (!cards.empty()) return cards;
    auto result = std::make_shared<ZRWeightResult>();
    auto user = ZRDataService::sharedService().user();
    // With nobody logged in the fallback weight is 0, which then also becomes the lower bound.
    double weight = user ? user->weight() : 0;
    result->currentValue = weight;
    result->initValue = weight;
    result->targetValue = 0;
    if (user)
        if (auto day = ZRDateHelper::sharedHelper().dateWithDayString(user->createTime)) result->setCurrentDate(*day);
    auto card = std::make_shared<ZRCalendarCard>();
    card->weightResult = result;
    return {card};
}

std::vector<std::vector<std::shared_ptr<ZRWeightResult>>> ZRWeightStatisticalService::weightDataArr() {
    std::vector<std::shared_ptr<ZRWeightResult>> entries;
    for (const auto& card : weightCards()) entries.push_back(card->weightResult);
    const size_t n = entries.size();
    // Rounds up, so a last page with fewer than seven entries of its own still counts: 7 entries
    // give 1 page, 8 give 2, 15 give 3.
    const size_t pages = (n + 6) / 7;
    std::vector<std::vector<std::shared_ptr<ZRWeightResult>>> out;
    for (size_t i = 0; i < pages; ++i) {
        // Page i owns entries 7i to 7i+6 and borrows one neighbour on each side. With 15 entries
        // the pages are 0-7, 6-14 and 13-14. Since 7i is below n for each page, the range is never
        // empty.
        size_t from = i == 0 ? 0 : 7 * i - 1;
        size_t to = std::min(n, 7 * i + 8);  // one past the last entry
        out.emplace_back(entries.begin() + static_cast<long>(from), entries.begin() + static_cast<long>(to));
    }
    return out;
}

double ZRWeightStatisticalService::getMaxWeightValue() {
    double best = 0;
    for (const auto& card : weightCards()) best = std::max(best, card->weightResult->currentValue);
    if (auto target = ZRWeightService::sharedService().currentTarget())
        best = std::max({best, target->initValue, target->targetValue});
    return best;
}

double ZRWeightStatisticalService::getMinWeightValue() {
    // Starts high so that the first real weight replaces it. Weigh-ins of 62 and 60.5 with a
    // target from 63 to 55 give 55 here and 63 as the maximum.
    double best = 9999;
    for (const auto& card : weightCards()) best = std::min(best, card->weightResult->currentValue);
    if (auto target = ZRWeightService::sharedService().currentTarget())
        best = std::min({best, target->initValue, target->targetValue});
    return best;
}

void ZRWeightStatisticalService::clearAllProperty() { ZRStatisticalService::clearAllProperty(); }
