/*
 * Replaces the cell's chart with a new one built from the fields that the page set beforehand.
 */
#include "app/stats/ZRCardStatisticalCollectionViewCell.h"

#include "app/stats/ZRChartLineView.h"
#include "app/stats/ZRChartParts.h"
#include "phone/ui/Screen.h"

void ZRCardStatisticalCollectionViewCell::initChartLineView(const phone::Json& values) {
    // A reused cell still carries the chart of its former week, which would stay visible under the
    // new one.
    if (chartLineView_) chartLineView_->removeFromSuperview();
    auto screen = phone::Screen::main().bounds().size;
    auto chart = std::make_shared<ZRChartLineView>(phone::Rect(0, 0, screen.width, screen.height * 0.25));
    chart->statisticalType = statisticalType;
    chart->setBackgroundColor(ZRChartParts::grey(0.04));
    chart->verticalLineColor = ZRChartParts::grey(0.04);
    chart->horizontalLineColor = ZRChartParts::grey(0.08);
    chart->chartlineColor = phone::Color::white();
    chart->chartLineType = 1;
    chart->avgCalorie = avgCalorie;
    chart->avgDistance = avgDistance;
    // Pages without step targets leave this null, and the chart is given an empty array in its
    // place.
    chart->targetStepCountArr = targetStepCountArr.is_array() ? targetStepCountArr : phone::Json::array();
    // Added before the line starts, so its segments can report back through the run loop.
    addSubview(chart);
    // Colours, type, averages and targets are all assigned before the drawing calls, which come in
    // the order grid, weekday titles, line.
    chart->setUpGrid();
    chart->setUpTitleWith({"一", "二", "三", "四", "五", "六", "日"}, ZRChartParts::grey(0.5));
    chart->setUpChartLineWithData(values);
    chartLineView_ = chart;
}
