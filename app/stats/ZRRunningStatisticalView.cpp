/*
 * Shows one week of running at a time, with labels around a paged chart. The constructor builds
 * the labels first and then copies the weekly lists from the shared running service, because
 * filling writes straight into those labels. One index stands for the same week in the dates, the
 * chart data and the derived count, pace and distance lists. The last week is shown at first; when
 * a scroll comes to rest, the labels are rewritten for the page it stopped on.
 */
#include "app/stats/ZRRunningStatisticalView.h"

#include <cstdlib>

#include "app/Category/DeviceHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Records/ZRRunningResult.h"
#include "app/stats/ZRChartParts.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {
// The week's days: index 8 of a full week and index 0 left out.
std::vector<ZRRunningStatisticalService::DayRuns> runningViewOwnDays(const ZRRunningStatisticalView::Week& week) {
    // Nine entries give indices 1 to 7, and so do eight; five entries give 1 to 4. With zero or
    // one entry there is no own day, and returning early keeps the iterator range below valid.
    size_t n = week.size() == 9 ? 8 : week.size();
    if (n <= 1) return {};
    return {week.begin() + 1, week.begin() + static_cast<long>(n)};
}
}  // namespace

ZRRunningStatisticalView::ZRRunningStatisticalView(const phone::Rect& frame) : ZRCardStatisticalBaseView(frame) {
    setUpSubviews();
    initData();
}

void ZRRunningStatisticalView::setUpSubviews() {
    titleLabel_->setText("跑步统计");
    statisticalType = 1;
    const double w = phone::Screen::main().bounds().size.width;
    // Screens narrower than 375 points get half the gap: at 320, 320 / 375 is below 1, so g is 12.
    const double g = w / 375 < 1 ? 12 : 24;
    const double t = topView_->frame().height(), d = dateLabel_->frame().maxY(), b = buttomView_->frame().height();
    const double tw = topView_->frame().width();
    // Centres icon, gap and caption as one block in the space under the date. With t = 300, d =
    // 100 and g = 24 the block is 92 high and starts at 100 + 108 / 2 = 154.
    logoImageView_ = std::make_shared<phone::ImageView>(phone::Rect((tw - 64) * 0.5, d + (t - d - 50 - g - 18) * 0.5, 64, 50));
    logoImageView_->setImage(phone::imageNamed("statistical_shoes"));
    topView_->addSubview(logoImageView_);
    countAndDistanceLabel_ = createLabelWith(phone::Rect(0, logoImageView_->frame().origin.y + 50 + g, tw, 18), 18, ZRChartParts::grey(0.8));
    topView_->addSubview(countAndDistanceLabel_);
    speedLabel_ = createLabelWith(phone::Rect(0, (b - 19 - 15 - 19) * 0.5, w, 19), 19, ZRChartParts::grey(0.8));
    maxDistanceLabel_ = createLabelWith(phone::Rect(0, speedLabel_->frame().maxY() + 15, w, 19), 19, ZRChartParts::grey(0.8));
    // Centred on its own, this tip overlaps the two lines above, so setUpSpeedAndMaxDistance shows
    // either the tip or the lines.
    noDataTipLabel_ = createLabelWith(phone::Rect(0, (b - 19) * 0.5, w, 19), 19, ZRChartParts::grey(0.8));
    for (auto& l : {speedLabel_, maxDistanceLabel_, noDataTipLabel_}) buttomView_->addSubview(l);
    // Has to follow the layout above: the icon's place was computed from the date label's
    // unshifted frame.
    if (DeviceHelper::iPhone4() || DeviceHelper::iPad()) {
        ViewHelper::setTop(*titleLabel_, ViewHelper::top(*titleLabel_) - 30);
        ViewHelper::setTop(*dateLabel_, ViewHelper::top(*dateLabel_) - 30);
        ViewHelper::setTop(*logoImageView_, ViewHelper::top(*logoImageView_) - 20);
        ViewHelper::setTop(*countAndDistanceLabel_, ViewHelper::top(*countAndDistanceLabel_) - 20);
    }
    ViewHelper::fitOneLineHeight(*titleLabel_);
}

void ZRRunningStatisticalView::initData() {
    auto& service = ZRRunningStatisticalService::shareInstance();
    dateArr = service.dateArr();
    setSourceDataArr(service.sourceDataArr());
    // Must come before the count label is filled, which reads runningCountArr and falls back to 0
    // for a week that list lacks.
    setAllRunningResultArr(service.allRunningResultArr());
    avgRunningDistanceArr = service.avgRunningDistanceArr();
    // The emptiness checks matter because size() - 1 on an empty list would wrap to a huge index.
    if (!dateArr.empty()) setUpDateLabel(dateArr.size() - 1);
    if (!maxSpeedArr.empty()) setUpSpeedAndMaxDistance(maxSpeedArr.size() - 1);
    if (!sourceDataArr().empty()) setUpCountAndDistanceLabel(sourceDataArr().size() - 1);
}

void ZRRunningStatisticalView::setAllRunningResultArr(const std::vector<Week>& weeks) {
    for (const auto& week : weeks) {
        // A week without runs still adds an entry to the three lists (0, "" and 0), which keeps
        // their indices in step.
        runningCountArr.push_back(countRunningTimes(week));
        maxSpeedArr.push_back(sortBestSpeed(week));
        maxDistaceArr.push_back(sortMaxDistance(week));
    }
}

int64_t ZRRunningStatisticalView::countRunningTimes(const Week& week) {
    int64_t n = 0;
    for (const auto& day : runningViewOwnDays(week)) n += static_cast<int64_t>(day.size());
    return n;
}

double ZRRunningStatisticalView::sortMaxDistance(const Week& week) {
    // Starting at 0 means a week without runs yields 0, which the label code takes as "no data".
    double best = 0;
    for (const auto& day : runningViewOwnDays(week))
        for (const auto& run : day)
            if (run->distance > best) best = run->distance;
    return best;
}

std::string ZRRunningStatisticalView::sortBestSpeed(const Week& week) {
    long best = 9999;
    std::string text;
    for (const auto& day : runningViewOwnDays(week)) {
        for (const auto& run : day) {
            std::string pace = run->runPace();
            std::string digits;
            for (char c : pace)
                if (c != '\'' && c != '"') digits += c;
            // With the quote marks dropped, paces compare as whole numbers: 5'30" becomes 530 and
            // 6'05" becomes 605, so the smaller value is the faster run. On a tie the earlier
            // run's text stays.
            long value = std::strtol(digits.c_str(), nullptr, 10);
            if (value < best) {
                best = value;
                text = pace;
            }
        }
    }
    return text;
}

void ZRRunningStatisticalView::setUpCountAndDistanceLabel(size_t week) {
    if (week >= sourceDataArr().size()) return;
    const auto& page = sourceDataArr()[week];
    size_t n = page.size() == 9 ? 8 : page.size();
    float distance = 0;
    for (size_t i = 1; i < n; ++i) {
        float v = static_cast<float>(ZRStatisticalService::valueOf(page[i]));
        // Values of zero or below add nothing: 3.2, 0, -1 and 5 sum to 8.2, shown as 8.20km.
        if (v > 0) distance += v;
    }
    long count = week < runningCountArr.size() ? static_cast<long>(runningCountArr[week]) : 0;
    countAndDistanceLabel_->setText(distance > 0 ? zrTextFormat("跑步%ld次,共%.2fkm", count, static_cast<double>(distance))
                                                 : zrTextFormat("跑步%ld次", count));
}

void ZRRunningStatisticalView::setUpSpeedAndMaxDistance(size_t week) {
    if (week >= maxDistaceArr.size() || week >= maxSpeedArr.size()) return;
    double m = maxDistaceArr[week];
    const std::string& p = maxSpeedArr[week];
    // The labels are reused from week to week, so what an empty week has hidden must be shown
    // again before the new week is judged.
    maxDistanceLabel_->setHidden(false);
    speedLabel_->setHidden(false);
    noDataTipLabel_->setHidden(true);
    if (m > 0) {
        maxDistanceLabel_->setText(zrTextFormat("本周最远距离%.2fkm", m));
        speedLabel_->setText(p.empty() ? std::string("无最佳数据") : zrTextFormat("本周最佳配速%s", p.c_str()));
    } else {
        noDataTipLabel_->setHidden(false);
        noDataTipLabel_->setText("无最佳数据");
        maxDistanceLabel_->setHidden(true);
        speedLabel_->setHidden(true);
    }
}

void ZRRunningStatisticalView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    size_t i = pageIndexOfCollection();
    if (i >= sourceDataArr().size()) return;
    setUpDateLabel(i);
    setUpCountAndDistanceLabel(i);
    setUpSpeedAndMaxDistance(i);
}
