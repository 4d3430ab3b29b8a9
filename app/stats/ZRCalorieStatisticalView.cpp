/*
 * Fills the calorie page on top of the bands, date label and week collection that the base class
 * builds. Construction creates the labels first, then copies the week arrays from the shared
 * calorie service and shows the last week. From then on a finished swipe picks the week, and four
 * setters rewrite the date, total, food and ranking texts for that index. The arrays run in
 * parallel, with one index meaning the same week in each of them.
 */
#include "app/stats/ZRCalorieStatisticalView.h"

#include <cmath>

#include "app/Category/ViewHelper.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/stats/ZRChartParts.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/Screen.h"

// The order matters: initData writes into labels that setUpSubviews creates. The base constructor
// has already run, so the bands, titleLabel_ and dateLabel_ exist here.
ZRCalorieStatisticalView::ZRCalorieStatisticalView(const phone::Rect& frame) : ZRCardStatisticalBaseView(frame) {
    setUpSubviews();
    initData();
}

void ZRCalorieStatisticalView::setUpSubviews() {
    titleLabel_->setText("热量统计");
    // Has to be set before initData, because the base's setSourceDataArr picks the conversion of
    // the pages by this value.
    statisticalType = 0;
    const double w = phone::Screen::main().bounds().size.width;
    const double t = topView_->frame().height(), d = dateLabel_->frame().maxY();
    // Centres the block of total (19), gap (11) and food line (13) between the date label and the
    // end of the top band. On a screen 640 high the band is 250 and the date ends at 118, so y1 =
    // 118 + (250 - 118 - 43) * 0.5 = 162.5.
    const double y1 = d + (t - d - 19 - 13 - 11) * 0.5;
    totalCalorieLabel_ = createLabelWith(phone::Rect(0, y1, w, 19), 19, ZRChartParts::grey(0.8));
    foodLabel_ = createLabelWith(phone::Rect(0, y1 + 19 + 11, w, 13), 13, ZRChartParts::grey(0.6));
    topView_->addSubview(totalCalorieLabel_);
    topView_->addSubview(foodLabel_);
    buttomTitleLabel_ = createLabelWith(phone::Rect(0, 33, w, 15), 15, ZRChartParts::grey(0.6));
    buttomTitleLabel_->setText("本周热量消耗TOP3");
    firstLabel_ = createLabelWith(phone::Rect(0, 61, w, 15), 15, ZRChartParts::grey(0.8));
    secondLabel_ = createLabelWith(phone::Rect(0, 89, w, 15), 15, ZRChartParts::grey(0.8));
    thirdLabel_ = createLabelWith(phone::Rect(0, 117, w, 15), 15, ZRChartParts::grey(0.8));
    for (auto& l : {buttomTitleLabel_, firstLabel_, secondLabel_, thirdLabel_}) buttomView_->addSubview(l);
    ViewHelper::fitOneLineHeight(*titleLabel_);
}

void ZRCalorieStatisticalView::initData() {
    auto& service = ZRCalorieStatisticalService::shareInstance();
    dateArr = service.dateArr();
    setSourceDataArr(service.sourceDataArr());
    avgCalorieArr = service.avgCalorieArr();
    weekCalorieArr = service.weekCalorieArr();
    weekRankCalorieArr = service.weekRankCalorieArr();
    // The last index is the newest week, the page the base scrolls to on layout. The empty checks
    // also keep size() - 1 from wrapping round to a huge index.
    if (!dateArr.empty()) setUpDateLabel(dateArr.size() - 1);
    if (!weekCalorieArr.empty()) {
        setUpTotalCalorieLabel(weekCalorieArr.size() - 1);
        setUpFoodLabel(weekCalorieArr.size() - 1);
    }
    if (!weekRankCalorieArr.empty()) setUpButtomViewLabels(weekRankCalorieArr.size() - 1);
}

std::string ZRCalorieStatisticalView::changeStepCountToWalk(const std::string& name) { return name == "计步" ? "走路" : name; }

void ZRCalorieStatisticalView::setUpTotalCalorieLabel(size_t week) {
    // A week outside the array leaves the old text standing.
    if (week >= weekCalorieArr.size()) return;
    totalCalorieLabel_->setText(zrTextFormat("总共消耗%ld大卡", static_cast<long>(weekCalorieArr[week])));
}

void ZRCalorieStatisticalView::setUpFoodLabel(size_t week) {
    if (week >= weekCalorieArr.size()) return;
    // The cast drops the fraction, so 0.9 counts as 0 and gets the fixed text below instead of a
    // lookup.
    auto t = static_cast<int64_t>(weekCalorieArr[week]);
    if (t == 0) {
        foodLabel_->setText("消耗了1颗花生的热量");
        return;
    }
    std::string food = ZRValueMatchDescriptionService::sharedService().calorieMatchDescriptionWithCalorie(t);
    foodLabel_->setText(zrTextFormat("%s的热量", food.c_str()));
}

void ZRCalorieStatisticalView::setUpButtomViewLabels(size_t week) {
    if (week >= weekRankCalorieArr.size()) return;
    const auto& rank = weekRankCalorieArr[week];
    const double b = buttomView_->frame().height(), w = phone::Screen::main().bounds().size.width;
    // Formats one ranking entry as name, value and unit. It does not check i, so each branch below
    // may ask only for entries that its size test has proved to exist.
    auto line = [&](size_t i) {
        return zrTextFormat("%s%ld大卡", changeStepCountToWalk(rank[i].first).c_str(), static_cast<long>(rank[i].second));
    };
    auto place = [&](phone::Label& l, double y) { l.setFrame(phone::Rect(0, y, w, 15)); };
    // The labels are reused from week to week and a shorter ranking hides some of them, so all are
    // shown again before a branch decides.
    for (auto& l : {buttomTitleLabel_, firstLabel_, secondLabel_, thirdLabel_}) l->setHidden(false);
    if (rank.empty()) {
        buttomTitleLabel_->setHidden(true);
        secondLabel_->setHidden(true);
        thirdLabel_->setHidden(true);
        // With no entries the first label serves as the message, centred alone in the band.
        firstLabel_->setFont(phone::Font::systemFont(15));
        double h = firstLabel_->frame().height();
        firstLabel_->setFrame(phone::Rect(0, (b - h) * 0.5, w, h));
        firstLabel_->setText("一张卡也没打哟");
    } else if (rank.size() == 1) {
        // Title, gap and one row make 43 points. In a band of 170 the title sits at 63.5 and the
        // row at 91.5.
        double y = (b - 15 - 13 - 15) * 0.5;
        buttomTitleLabel_->setText("本周热量消耗TOP1");
        place(*buttomTitleLabel_, y);
        place(*firstLabel_, y + 15 + 13);
        firstLabel_->setText(line(0));
        secondLabel_->setHidden(true);
        thirdLabel_->setHidden(true);
    } else if (rank.size() == 2) {
        // One more row and gap make 71 points, so a band of 170 gives 49.5, 77.5 and 105.5.
        double y = (b - 15 - 13 - 15 - 13 - 15) * 0.5;
        buttomTitleLabel_->setText("本周热量消耗TOP2");
        place(*buttomTitleLabel_, y);
        place(*firstLabel_, y + 28);
        place(*secondLabel_, firstLabel_->frame().maxY() + 13);
        firstLabel_->setText(line(0));
        secondLabel_->setText(line(1));
        thirdLabel_->setHidden(true);
    } else {
        // Four lines of 15 and three gaps of 13 make 99 points; a band of 170 starts at 35.5 and
        // steps by 28. Entries after the third are not shown.
        double y = (b - 60 - 39) * 0.5;
        buttomTitleLabel_->setText("本周热量消耗TOP3");
        buttomTitleLabel_->setFont(phone::Font::systemFont(15));
        place(*buttomTitleLabel_, y);
        place(*firstLabel_, y + 28);
        place(*secondLabel_, y + 56);
        place(*thirdLabel_, y + 84);
        firstLabel_->setText(line(0));
        secondLabel_->setText(line(1));
        thirdLabel_->setText(line(2));
    }
}

// Reached through the base, which makes itself the delegate of the week collection. Each setter
// checks its own array again, since only the number of chart pages is tested here.
void ZRCalorieStatisticalView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    size_t i = pageIndexOfCollection();
    if (i >= sourceDataArr().size()) return;
    setUpDateLabel(i);
    setUpTotalCalorieLabel(i);
    setUpFoodLabel(i);
    setUpButtomViewLabels(i);
}
