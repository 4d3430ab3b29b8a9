#pragma once
// One chart page of the weight statistics: up to seven weigh-ins in weighing order, one per
// column, a white curve that draws itself point to point, a ring per weigh-in ("f9414d" with
// "达标" when it reached its target), the dates under the columns, the target's initial and
// target lines (or the average of every weigh-in) and the value bubble. Main thread.
//
// Entry j lies at x = (j + 0.5) * c on page 0 and (j - 0.5) * c on later pages (their entry 0 is
// the previous page's last weigh-in), y = s * (max - v) + 40 with s = (H / 4 - 80) / (max - min).
#include <memory>
#include <vector>

#include "phone/ui/View.h"

class ZRWeightResult;

class ZRWeightChartLineView : public phone::View {
public:
    static constexpr int kMarkerTagBase = 110;

    explicit ZRWeightChartLineView(const phone::Rect& frame);

    double maxWeightValue = 0;
    double minWeightValue = 0;

    int64_t index() const { return index_; }
    const std::vector<std::shared_ptr<ZRWeightResult>>& dataArr() const { return dataArr_; }
    const std::vector<phone::Point>& allPointsArr() const { return allPointsArr_; }
    int64_t startPointIndex() const { return startPointIndex_; }
    int64_t maxIndex() const { return maxIndex_; }
    // The value scale: points per kilogram.
    double scale() const;

    void drawVerticalLine();
    void setUpChartLineWithData(int64_t page, const std::vector<std::shared_ptr<ZRWeightResult>>& entries);
    void animationDidStop(bool finished);
    void showDetailsDistance(phone::View& marker);
    void showDefaultDetailsDistance();
    void showDetailsValue(phone::View& marker, const std::string& value);
    void removeOtherLabelWithTag(int tag);

private:
    void drawLineWithStartPoint(phone::Point a, phone::Point b);
    void addPoint(phone::Point p, int64_t entry);
    void drawDateTextWithFrame(const phone::Rect& frame, const std::string& text);
    void drawTargetRelateLine();
    void drawTargetLineWithStartPoint(phone::Point a, phone::Point b);

    int64_t index_ = 0;
    std::vector<std::shared_ptr<ZRWeightResult>> dataArr_;
    std::vector<phone::Point> allPointsArr_;
    int64_t startPointIndex_ = 0;
    int64_t maxIndex_ = 0;
};
