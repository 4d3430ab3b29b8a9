/*
 * Declares the calorie page, which adds its own labels and two week-indexed arrays to the
 * statistics base page and rewrites the labels when a swipe of the weeks comes to rest.
 */
#pragma once
// The calorie page: the week's total calories and their food equivalent above the chart, the
// week's TOP3 cards below it.
#include <memory>
#include <vector>

#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/stats/ZRCardStatisticalBaseView.h"

class ZRCalorieStatisticalView : public ZRCardStatisticalBaseView {
public:
    explicit ZRCalorieStatisticalView(const phone::Rect& frame);

    // Total calories by week, filled once from the service during construction; the setters below
    // read it by index.
    std::vector<double> weekCalorieArr;
    // One ranking per week, each entry a pair of card name and calories. An inner list may be
    // empty, which shows the message for a week without cards.
    std::vector<std::vector<ZRCalorieStatisticalService::RankEntry>> weekRankCalorieArr;

    const std::shared_ptr<phone::Label>& totalCalorieLabel() const { return totalCalorieLabel_; }
    const std::shared_ptr<phone::Label>& foodLabel() const { return foodLabel_; }
    const std::shared_ptr<phone::Label>& buttomTitleLabel() const { return buttomTitleLabel_; }
    const std::shared_ptr<phone::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<phone::Label>& secondLabel() const { return secondLabel_; }
    const std::shared_ptr<phone::Label>& thirdLabel() const { return thirdLabel_; }

    void setUpTotalCalorieLabel(size_t week);
    void setUpFoodLabel(size_t week);
    void setUpButtomViewLabels(size_t week);
    // Swaps the step card's name for the word for walking and returns other names unchanged.
    static std::string changeStepCountToWalk(const std::string& name);
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

private:
    // Not the base's setUpSubViews, which differs in one capital letter, takes a frame and has
    // already run by then.
    void setUpSubviews();
    void initData();
    std::shared_ptr<phone::Label> totalCalorieLabel_, foodLabel_, buttomTitleLabel_, firstLabel_, secondLabel_, thirdLabel_;
};
