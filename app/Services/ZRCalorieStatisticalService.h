#pragma once
// The calorie tab's figures: per week page the daily calories of punched catalogue cards (custom
// and weight cards left out), the week's average and total, and the week's ranking by card name.
// Computed on first read and kept until clearAllProperty.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Services/ZRStatisticalService.h"

class ZRCalorieStatisticalService : public ZRStatisticalService {
public:
    // One ranking entry: a card name and the week's calories of the cards of that name.
    using RankEntry = std::pair<std::string, int64_t>;
    using DayCards = std::vector<std::shared_ptr<ZRCalendarCard>>;

    static ZRCalorieStatisticalService& shareInstance();

    const std::vector<DatePage>& dateArr();
    // Per day: the sum of that day's cards' calories.
    const phone::Json& sourceDataArr();
    // Per page: the week's calories over the week's days (7, or up to today on the last page).
    const std::vector<double>& avgCalorieArr();
    const std::vector<double>& weekCalorieArr();
    // Per page: one entry per card name, largest total first (equal totals keep their order).
    const std::vector<std::vector<RankEntry>>& weekRankCalorieArr();
    const std::vector<std::shared_ptr<ZRCalendarCard>>& allNeedCards();
    const std::map<std::string, DayCards>& dateCardsArrDic();

    // Per page, per day: that day's cards.
    std::vector<std::vector<DayCards>> createPerPageArr();
    // Per page: the week's calories by card name, in the order the names first appear.
    std::vector<std::vector<RankEntry>> createPerPageCardTypeDicArr();
    // Largest first by repeated passes from the back; equal values are never exchanged.
    static std::vector<RankEntry>& bubbleSort(std::vector<RankEntry>& entries);

    void clearAllProperty() override;

private:
    ZRCalorieStatisticalService() = default;
    std::optional<std::vector<DatePage>> dateArr_;
    std::optional<phone::Json> sourceDataArr_;
    std::optional<std::vector<double>> avgCalorieArr_, weekCalorieArr_;
    std::optional<std::vector<std::vector<RankEntry>>> weekRankCalorieArr_;
    std::optional<std::vector<std::shared_ptr<ZRCalendarCard>>> allNeedCards_;
    std::optional<std::map<std::string, DayCards>> dateCardsArrDic_;
};
