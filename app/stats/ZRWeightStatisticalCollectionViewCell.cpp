/*
 * Replaces the cell's chart with a newly built one on each configuration, so a reused cell drops
 * the chart of its previous page.
 */
#include "app/stats/ZRWeightStatisticalCollectionViewCell.h"

#include "app/stats/ZRChartParts.h"
#include "app/stats/ZRWeightChartLineView.h"
#include "phone/ui/Screen.h"

void ZRWeightStatisticalCollectionViewCell::initChartLineView(int64_t page,
                                                              const std::vector<std::shared_ptr<ZRWeightResult>>& entries) {
    if (chart_) chart_->removeFromSuperview();
    auto screen = phone::Screen::main().bounds().size;
    auto chart = std::make_shared<ZRWeightChartLineView>(phone::Rect(0, 0, screen.width, screen.height * 0.25));
    chart->setBackgroundColor(ZRChartParts::grey(0.04));
    // The range is copied before the drawing calls because the chart's value scale divides by max
    // - min, and both start at 0.
    chart->minWeightValue = minWeightValue;
    chart->maxWeightValue = maxWeightValue;
    addSubview(chart);
    chart->drawVerticalLine();
    chart->setUpChartLineWithData(page, entries);
    chart_ = chart;
}
