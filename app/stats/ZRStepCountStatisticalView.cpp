/*
 * Shows a week's step results around the paged chart, one index standing for the same week in the
 * copied service lists. The labels are built before the data is copied, because copying also fills
 * them for the last week. When a scroll comes to rest they are rewritten for the new page, with
 * the distance line last, as it decides between the figures and the tip.
 */
#include "app/stats/ZRStepCountStatisticalView.h"

#include "app/Category/ViewHelper.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/stats/ZRChartParts.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRStepCountStatisticalView::ZRStepCountStatisticalView(const phone::Rect& frame) : ZRCardStatisticalBaseView(frame) {
    setUpSubviews();
    initData();
}

void ZRStepCountStatisticalView::setUpSubviews() {
    titleLabel_->setText("计步统计");
    statisticalType = 2;
    const double w = phone::Screen::main().bounds().size.width;
    // Below 375 points of width the gap between icon and caption is halved.
    const double g = w / 375 < 1 ? 17 : 34;
    const double t = topView_->frame().height(), d = dateLabel_->frame().maxY(), b = buttomView_->frame().height();
    const double tw = topView_->frame().width();
    // Centres the 26-point icon, the gap and the 18-point caption under the date: with t = 300, d
    // = 100 and g = 34 the block is 78 high and starts at 100 + 122 / 2 = 161.
    logoImageView_ = std::make_shared<phone::ImageView>(phone::Rect((tw - 64) * 0.5, d + (t - d - 26 - g - 18) * 0.5, 64, 26));
    logoImageView_->setImage(phone::imageNamed("statistical_shoe_"));
    topView_->addSubview(logoImageView_);
    finishCountLabel_ = createLabelWith(phone::Rect(0, logoImageView_->frame().origin.y + 26 + g, tw, 18), 18, ZRChartParts::grey(0.8));
    topView_->addSubview(finishCountLabel_);
    avgStepCountLabel_ = createLabelWith(phone::Rect(0, (b - 19 - 15 - 19) * 0.5, w, 19), 19, ZRChartParts::grey(0.8));
    desLabel_ = createLabelWith(phone::Rect(0, avgStepCountLabel_->frame().maxY() + 15, w, 19), 19, ZRChartParts::grey(0.8));
    tipLabel_ = createLabelWith(phone::Rect(0, (b - 19) * 0.5, w, 19), 19, ZRChartParts::grey(0.8));
    for (auto& l : {avgStepCountLabel_, desLabel_, tipLabel_}) buttomView_->addSubview(l);
    ViewHelper::fitOneLineHeight(*titleLabel_);
}

void ZRStepCountStatisticalView::initData() {
    auto& service = ZRStepCountStatisticalService::shareInstance();
    dateArr = service.dateArr();
    if (!dateArr.empty()) setUpDateLabel(dateArr.size() - 1);
    targetStepCountArr = service.targetArr();
    setSourceDataArr(service.sourceDataArr());
    arriveTargetCountArr = service.arriveTargetCountArr();
    if (!arriveTargetCountArr.empty()) setUpFinishCountLabel(arriveTargetCountArr.size() - 1);
    avgStepCountArr = service.avgStepCountArr();
    if (!avgStepCountArr.empty()) setUpAvgStepCountLabel(avgStepCountArr.size() - 1);
    perWeekTotalDistanceArr = service.perWeekTotalDistanceArr();
    if (!perWeekTotalDistanceArr.empty()) setUpDesLabel(perWeekTotalDistanceArr.size() - 1);
}

void ZRStepCountStatisticalView::setUpFinishCountLabel(size_t week) {
    if (week >= arriveTargetCountArr.size()) return;
    finishCountLabel_->setText(zrTextFormat("走路达标%ld次", static_cast<long>(arriveTargetCountArr[week])));
}

void ZRStepCountStatisticalView::setUpAvgStepCountLabel(size_t week) {
    if (week >= avgStepCountArr.size()) return;
    // Despite the list's name, the number is presented as the week's total.
    avgStepCountLabel_->setText(zrTextFormat("本周合计%ld步", static_cast<long>(avgStepCountArr[week])));
    tipLabel_->setHidden(true);
}

void ZRStepCountStatisticalView::setUpDesLabel(size_t week) {
    if (week >= perWeekTotalDistanceArr.size()) return;
    // Metres become kilometres before the lookup: 5200 is passed as 5.2.
    auto text = ZRValueMatchDescriptionService::sharedService().perWeekTotalDistanceMatchDescriptionWithValue(
        perWeekTotalDistanceArr[week] / 1000);
    if (text) {
        desLabel_->setText("≈" + *text);
        tipLabel_->setHidden(true);
    } else {
        // The two lines are emptied rather than hidden, so the next week's setText is enough to
        // bring them back.
        desLabel_->setText("");
        avgStepCountLabel_->setText("");
        tipLabel_->setHidden(false);
        tipLabel_->setText("是不是忘了添加计步卡？");
    }
}

void ZRStepCountStatisticalView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    size_t i = pageIndexOfCollection();
    if (i >= sourceDataArr().size()) return;
    setUpDateLabel(i);
    setUpFinishCountLabel(i);
    setUpAvgStepCountLabel(i);
    // Must stay after setUpAvgStepCountLabel, which writes the total and hides the tip; run the
    // other way round, a week without a description would lose its tip and show a lone total.
    setUpDesLabel(i);
}
