/*
 * Derives the calorie figures in stages, each kept in an optional and built from earlier ones.
 * Cards from ZRCardService are filtered, grouped by date, laid over the week pages, then summed,
 * averaged and ranked. Reading a late stage builds the missing earlier ones, so callers need no
 * set order. A built stage does not notice changed records; clearAllProperty has to run before
 * they show.
 */
#include "app/Services/ZRCalorieStatisticalService.h"

#include <algorithm>

#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"

ZRCalorieStatisticalService& ZRCalorieStatisticalService::shareInstance() {
    static ZRCalorieStatisticalService service;
    return service;
}

const std::vector<std::shared_ptr<ZRCalendarCard>>& ZRCalorieStatisticalService::allNeedCards() {
    // An empty result still sets the optional, so having no matching cards does not cause a new
    // query at each read.
    if (!allNeedCards_) {
        std::vector<std::shared_ptr<ZRCalendarCard>> out;
        // The filter keeps the order in which the service returns the cards, and dateArr depends
        // on it when it takes front() as the first check-in.
        for (auto& card : ZRCardService::sharedService().allCalendarCards())
            if (!card->isCustomCard() && !card->isWeightCard()) out.push_back(card);
        allNeedCards_ = std::move(out);
    }
    return *allNeedCards_;
}

const std::map<std::string, ZRCalorieStatisticalService::DayCards>& ZRCalorieStatisticalService::dateCardsArrDic() {
    if (!dateCardsArrDic_) {
        std::map<std::string, DayCards> out;
        // The key is the card's date text and must be written like the day entries of a DatePage,
        // or the lookups miss. Days without cards get no key, which is why readers use find.
        for (const auto& card : allNeedCards()) out[card->date].push_back(card);
        dateCardsArrDic_ = std::move(out);
    }
    return *dateCardsArrDic_;
}

const std::vector<ZRStatisticalService::DatePage>& ZRCalorieStatisticalService::dateArr() {
    if (!dateArr_) {
        auto& helper = ZRDateHelper::sharedHelper();
        phone::Date today = helper.beginTimeCurrentDate(phone::Date::now());
        // As the step tab: the first check-in's own day, so a Sunday one counts in its week.
        phone::Date first = allNeedCards().empty()
                                ? helper.nextDayWithDate(today)
                                : helper.beginTimeCurrentDate(phone::Date(allNeedCards().front()->timeIntervalSince1970));
        // With no cards, both arguments are the day after today, so the range has no length.
        dateArr_ = weekPagesFrom(first, helper.nextDayWithDate(today));
    }
    return *dateArr_;
}

const phone::Json& ZRCalorieStatisticalService::sourceDataArr() {
    if (!sourceDataArr_) {
        phone::Json pages = phone::Json::array();
        const auto& dic = dateCardsArrDic();
        for (const auto& page : dateArr()) {
            phone::Json values = phone::Json::array();
            for (const auto& day : page) {
                // A day without cards adds 0 instead of being skipped, so the values keep the same
                // indices as the days in dateArr.
                int64_t sum = 0;
                auto it = dic.find(day);
                if (it != dic.end())
                    for (const auto& card : it->second) sum += card->calories;
                values.push_back(sum);
            }
            pages.push_back(std::move(values));
        }
        sourceDataArr_ = std::move(pages);
    }
    return *sourceDataArr_;
}

const std::vector<double>& ZRCalorieStatisticalService::weekCalorieArr() {
    if (!weekCalorieArr_) {
        std::vector<double> out;
        const auto& values = sourceDataArr();
        for (const auto& page : values) {
            double sum = 0;
            // Index 0, and index 8 of a nine-entry page, lie outside the week's own days. For {5,
            // 10, 20, 0, 0, 30, 0, 0, 40} the sum covers indices 1 to 7 and gives 60, not 105.
            size_t n = page.size() == 9 ? 8 : page.size();
            for (size_t i = 1; i < n; ++i) sum += valueOf(page[i]);
            out.push_back(sum);
        }
        weekCalorieArr_ = std::move(out);
    }
    return *weekCalorieArr_;
}

const std::vector<double>& ZRCalorieStatisticalService::avgCalorieArr() {
    if (!avgCalorieArr_) {
        std::vector<double> out;
        const auto& totals = weekCalorieArr();
        const auto& pages = dateArr();
        for (size_t i = 0; i < totals.size(); ++i) {
            size_t days = ownDaysOf(pages[i]).size();
            // Totals and pages share an index because one total is pushed per page. A total of 300
            // over 3 days gives 100; a page with no days of its own gives 0 instead of dividing by
            // zero.
            out.push_back(days ? totals[i] / static_cast<double>(days) : 0);
        }
        avgCalorieArr_ = std::move(out);
    }
    return *avgCalorieArr_;
}

// Built anew at each call and returned by value, so the caller may trim the pages without touching
// a kept stage.
std::vector<std::vector<ZRCalorieStatisticalService::DayCards>> ZRCalorieStatisticalService::createPerPageArr() {
    std::vector<std::vector<DayCards>> out;
    const auto& dic = dateCardsArrDic();
    for (const auto& page : dateArr()) {
        std::vector<DayCards> days;
        for (const auto& day : page) {
            auto it = dic.find(day);
            days.push_back(it == dic.end() ? DayCards{} : it->second);
        }
        out.push_back(std::move(days));
    }
    return out;
}

std::vector<std::vector<ZRCalorieStatisticalService::RankEntry>> ZRCalorieStatisticalService::createPerPageCardTypeDicArr() {
    std::vector<std::vector<RankEntry>> out;
    for (auto& days : createPerPageArr()) {
        // Leaves the same index range as weekCalorieArr, so the ranking and the week's total cover
        // the same days.
        if (days.size() == 9) days.pop_back();
        std::vector<RankEntry> entries;
        for (size_t d = 1; d < days.size(); ++d) {
            for (const auto& card : days[d]) {
                // Entries are merged by name, not by card id. Cards A 100, B 50, A 30 become A
                // 130, B 50.
                auto it = std::find_if(entries.begin(), entries.end(), [&](const RankEntry& e) { return e.first == card->name; });
                if (it == entries.end()) entries.emplace_back(card->name, card->calories);
                else it->second += card->calories;
            }
        }
        out.push_back(std::move(entries));
    }
    return out;
}

std::vector<ZRCalorieStatisticalService::RankEntry>& ZRCalorieStatisticalService::bubbleSort(std::vector<RankEntry>& entries) {
    bool exchanged = true;
    // The size test keeps size() - 1 from wrapping round on an empty list. For 10, 30, 20 the
    // first pass gives 30, 10, 20, the second 30, 20, 10, and a third without exchanges ends the
    // loop.
    while (exchanged && entries.size() > 1) {
        exchanged = false;
        for (size_t j = entries.size() - 1; j > 0; --j) {
            // The comparison has to stay strict: with >= two equal neighbours would be exchanged
            // in each pass and the loop would not end.
            if (entries[j].second > entries[j - 1].second) {
                std::swap(entries[j], entries[j - 1]);
                exchanged = true;
            }
        }
    }
    return entries;
}

const std::vector<std::vector<ZRCalorieStatisticalService::RankEntry>>& ZRCalorieStatisticalService::weekRankCalorieArr() {
    if (!weekRankCalorieArr_) {
        auto pages = createPerPageCardTypeDicArr();
        for (auto& page : pages) bubbleSort(page);
        weekRankCalorieArr_ = std::move(pages);
    }
    return *weekRankCalorieArr_;
}

void ZRCalorieStatisticalService::clearAllProperty() {
    // The stages are built from one another, so they are dropped together; one left out would mix
    // old figures with new. References handed out by the getters earlier are no longer valid after
    // this.
    ZRStatisticalService::clearAllProperty();
    dateArr_.reset();
    sourceDataArr_.reset();
    avgCalorieArr_.reset();
    weekCalorieArr_.reset();
    weekRankCalorieArr_.reset();
    allNeedCards_.reset();
    dateCardsArrDic_.reset();
}
