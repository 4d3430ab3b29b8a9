#pragma once
// The speed of a finished indoor run over its distance: a smooth curve coloured from green (slow)
// through yellow to orange-red (fast), a faint area under it, five vertical grid lines with
// distance labels, and the top speed. At most 15 samples make the curve, however long the run.
// Everything is computed once, from the result it is made with. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "phone/graphics/Path.h"
#include "phone/ui/GradientLayer.h"
#include "phone/ui/View.h"

class ZRRunningInDoorInfo;
class ZRRunningResult;

class ZRRunningInDoorCurveView : public phone::View {
public:
    static constexpr size_t kMaxSamples = 15;

    ZRRunningInDoorCurveView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);

    // Move the chart and its labels to their first or second centre (the share picture's).
    void setFrameA();
    void setFrameB();
    // The fastest speed of the samples (0 for none, never below 0).
    static double sortMaxSpeed(const std::vector<std::shared_ptr<ZRRunningInDoorInfo>>& samples);
    // The samples the curve uses (indices into the result's records).
    static std::vector<size_t> sampleIndexes(size_t count);

    double maxCurveHeight() const { return maxCurveHeight_; }
    double curveViewHeight() const { return curveViewHeight_; }
    const std::vector<std::string>& distanceList() const { return distanceList_; }
    const std::vector<phone::Point>& pointList() const { return pointList_; }
    phone::View* curveView() const { return curveView_.get(); }
    phone::View* distanceView() const { return distanceView_.get(); }
    phone::View* curveAndDateView() const { return curveAndDateView_.get(); }
    phone::Point centerA() const { return centerA_; }
    phone::Point centerB() const { return centerB_; }
    // Empty without points.
    phone::Path createBezierPath() const;

private:
    void initData();
    void setUpSubviews();
    void setUpCurveViewSubviews();
    void setUpDistanceViewSubviews();
    void drawLine();
    std::shared_ptr<phone::GradientLayer> bandGradient(float alpha) const;
    void drawArea(const phone::Path& path);
    void drawCurve(const phone::Path& path);

    std::shared_ptr<ZRRunningResult> runningResult_;
    double maxCurveHeight_ = 230;
    double curveViewHeight_ = 255;
    phone::Point centerA_, centerB_;
    std::shared_ptr<phone::View> curveView_, distanceView_, curveAndDateView_;
    std::vector<std::string> distanceList_;
    std::vector<phone::Point> pointList_;
};
