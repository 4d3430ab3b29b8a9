/*
 * Turns an indoor run's samples into a chart in two stages, both run by the constructor. initData
 * first picks the samples and converts them to distance labels and curve points; setUpSubviews
 * then builds the views and layers from those lists. The curve and the area beneath it are one
 * path used as two masks over the same vertical gradient, so a point's height gives both its speed
 * and its colour. When there is nothing to scale by, the point list stays empty and only the grid
 * and labels are drawn.
 */
#include "app/Running/ZRRunningInDoorCurveView.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/ui/GradientLayer.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ShapeLayer.h"

namespace {

// The label is sized to its text at the origin; callers then move it by frame or centre.
std::shared_ptr<phone::Label> zrCurveLabel(const std::string& text, const phone::Font& font) {
    auto l = std::make_shared<phone::Label>();
    l->setText(text);
    l->setFont(font);
    l->setTextColor(ColorHelper::colorWithHexString("222222", 0.4f));
    l->setTextAlignment(phone::TextAlignment::Center);
    const phone::Size s = StringHelper::textSizeWithFont(text, font);
    l->setFrame({0, 0, s.width, s.height});
    return l;
}

}  // namespace

ZRRunningInDoorCurveView::ZRRunningInDoorCurveView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : phone::View(frame), runningResult_(std::move(result)) {
    setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    // Screens narrower than 375 points get a lower chart. This must come before initData, which
    // scales the speeds by maxCurveHeight_. Both pairs leave 25 points above the band (255 - 230
    // and 170 - 145).
    if (phone::Screen::main().bounds().width() / 375 < 1) {
        maxCurveHeight_ = 145;
        curveViewHeight_ = 170;
    }
    initData();
    setUpSubviews();
}

double ZRRunningInDoorCurveView::sortMaxSpeed(const std::vector<std::shared_ptr<ZRRunningInDoorInfo>>& samples) {
    double top = 0;
    for (const auto& s : samples)
        if (s) top = std::max(top, s->speed);
    return top;
}

// Up to 15 samples are all used. Beyond that, 15 indices are spread over the run: 1, thirteen
// multiples of the step, and n - 2. For n = 100 the step is 6, giving 1, 6, 12 and so on to 78,
// then 98. The order never falls, but index 1 appears twice when the step is 1 (n from 16 to 29).
std::vector<size_t> ZRRunningInDoorCurveView::sampleIndexes(size_t n) {
    std::vector<size_t> out;
    if (n <= kMaxSamples) {
        for (size_t i = 0; i < n; ++i) out.push_back(i);
        return out;
    }
    const size_t step = n / kMaxSamples;
    out.push_back(1);
    for (size_t i = 1; i <= 13; ++i) out.push_back(i * step);
    out.push_back(n - 2);
    return out;
}

void ZRRunningInDoorCurveView::initData() {
    if (!runningResult_) return;
    const double d = runningResult_->distance;
    // Labels at 0, 25, 50, 75 and 100 percent of the distance: a 5 km run gives 0.00, 1.25, 2.50,
    // 3.75 and 5.00km. They are made before the early returns below, so a run without usable
    // samples still has them.
    for (int k = 0; k < 5; ++k) distanceList_.push_back(zrTextFormat("%0.2fkm", d * 0.25 * k));

    const auto& records = runningResult_->indoorRecords;
    std::vector<std::shared_ptr<ZRRunningInDoorInfo>> samples;
    for (size_t i : sampleIndexes(records.size())) samples.push_back(records[i]);
    if (samples.empty()) return;
    const double h = maxCurveHeight_;
    // The scale comes from the chosen samples alone, so the fastest of these reaches the top of
    // the band even if the run's maxSpeed, shown in the label, is higher.
    const double vmax = sortMaxSpeed(samples);
    if (vmax <= 0 || d <= 0) return;  // no scale: no curve
    const double k = h / vmax;
    // Points per metre: distance is in kilometres, currentDistance in metres. A 375 wide view has
    // 335 points for the curve, so a 5 km run gets 0.067 points per metre.
    const double across = (bounds().width() - 40) / (d * 1000);
    for (const auto& s : samples) {
        // y grows downwards, so the fastest sample comes out at 0 and is moved to 3, and a
        // standing one is held at h - 3. Those 3 points leave room for half of the 5 point stroke,
        // which the band would otherwise cut.
        double y = h - k * s->speed;
        if (y < 3)
            y += 3;
        else if (y > h - 3)
            y = h - 3;
        const double x = across * s->currentDistance;
        // Samples within the first 20 points are dropped, so the curve rises from the origin in
        // one sweep. At 0.067 points per metre that is roughly the first 300 m.
        if (x > 20) pointList_.push_back({x, y});
    }
}

phone::Path ZRRunningInDoorCurveView::createBezierPath() const {
    phone::Path path;
    if (pointList_.empty()) return path;
    const phone::Point origin{0, maxCurveHeight_};
    path.moveTo(origin);
    phone::Point q = origin;
    for (const phone::Point& p : pointList_) {
        // Both control points sit halfway across, each at the height of its own end, so the curve
        // is level at every sample and joins without a kink. From (0, 230) to (100, 30) they are
        // (50, 230) and (50, 30).
        const double m = (p.x + q.x) / 2;
        path.curveTo({m, q.y}, {m, p.y}, p);
        q = p;
    }
    return path;
}

void ZRRunningInDoorCurveView::setUpSubviews() {
    const double w = bounds().width();
    curveView_ = std::make_shared<phone::View>(phone::Rect{20, 0, w - 40, curveViewHeight_});
    curveView_->setBackgroundColor(phone::Color::clear());
    // Needs curveView_ in place, since the grid and both layers are measured from its bounds.
    setUpCurveViewSubviews();
    const double th = StringHelper::textSizeWithFont("222km", FontHelper::customFontOfSize(12)).height;
    distanceView_ = std::make_shared<phone::View>(phone::Rect{0, curveView_->frame().maxY() + 6, w, th});
    distanceView_->setBackgroundColor(phone::Color::clear());
    if (!distanceList_.empty()) setUpDistanceViewSubviews();
    curveAndDateView_ = std::make_shared<phone::View>(phone::Rect{0, 111, w, th + curveViewHeight_ + 6});
    curveAndDateView_->setBackgroundColor(phone::Color::clear());
    curveAndDateView_->addSubview(curveView_);
    curveAndDateView_->addSubview(distanceView_);
    addSubview(curveAndDateView_);
    // The first centre is where the chart was just laid out; the second centres it in the space
    // below the top 40 points.
    centerA_ = curveAndDateView_->center();
    centerB_ = {centerA_.x, (bounds().height() - 40) * 0.5 + 40};
}

void ZRRunningInDoorCurveView::setUpCurveViewSubviews() {
    drawLine();
    auto fastest = zrCurveLabel("最快", phone::Font::systemFont(11));
    fastest->setFrame({3, 0, fastest->bounds().width(), fastest->bounds().height()});
    curveView_->addSubview(fastest);
    auto top = zrCurveLabel(zrTextFormat("%0.2fm/s", runningResult_ ? runningResult_->maxSpeed : 0),
                            FontHelper::customFontOfSize(12));
    top->setFrame({3, fastest->frame().maxY() + 2, top->bounds().width(), top->bounds().height()});
    curveView_->addSubview(top);

    const phone::Path path = createBezierPath();
    // No points means no path, so the grid and the speed label stand alone.
    if (path.isEmpty()) return;
    drawArea(path);
    drawCurve(path);
}

// The grid: five lines at the quarters of the width, beneath everything else.
void ZRRunningInDoorCurveView::drawLine() {
    const double c = curveView_->bounds().width();
    for (int k = 4; k >= 0; --k) {
        auto line = std::make_shared<phone::Layer>();
        line->setFrame({k * c * 0.25, 0, 1, curveViewHeight_});
        line->setBackgroundColor(ColorHelper::colorWithHexString("bab9b9", 0.4f));
        curveView_->layer()->insertSublayerAtIndex(line, 0);
    }
}

// Both layers sit in a band at the curve view's bottom, maxCurveHeight high, so the path's
// points are relative to the band's top left.
std::shared_ptr<phone::GradientLayer> ZRRunningInDoorCurveView::bandGradient(float alpha) const {
    const double c = curveView_->bounds().width(), h = maxCurveHeight_;
    auto g = std::make_shared<phone::GradientLayer>();
    g->setFrame({0, curveViewHeight_ - h, c, h});
    // The gradient runs from top to bottom, so the fast colour lies at the top of the band, where
    // the fastest points are.
    g->setStartPoint({0, 0});
    g->setEndPoint({0, 1});
    g->setColors({ColorHelper::colorWithHexString("ff8366", alpha), ColorHelper::colorWithHexString("ffde00", alpha),
                  ColorHelper::colorWithHexString("6adfad", alpha)});
    g->setLocations({0, 0.5, 1});
    return g;
}

// The area: the path closed along the bottom, faint colours.
void ZRRunningInDoorCurveView::drawArea(const phone::Path& path) {
    const double c = curveView_->bounds().width(), h = maxCurveHeight_;
    phone::Path area = path;
    // The path starts at the bottom left and ends at the last sample. Going to the bottom right
    // corner and closing adds the lower edge. The work is done on a copy, as drawCurve strokes the
    // open path.
    area.lineTo({c, h});
    area.close();
    auto areaMask = std::make_shared<phone::ShapeLayer>();
    areaMask->setFrame({0, 0, c, h});
    areaMask->setPath(area);
    areaMask->setFillColor(phone::Color::black());
    auto areaLayer = bandGradient(0.12f);
    areaLayer->setMask(areaMask);
    curveView_->layer()->addSublayer(areaLayer);
}

// The curve: the path stroked, fully opaque colours.
void ZRRunningInDoorCurveView::drawCurve(const phone::Path& path) {
    const double c = curveView_->bounds().width(), h = maxCurveHeight_;
    auto curveMask = std::make_shared<phone::ShapeLayer>();
    curveMask->setFrame({0, 0, c, h});
    curveMask->setPath(path);
    // A clear fill leaves only the stroke in the mask; otherwise the area under the curve would
    // show in full colour too.
    curveMask->setFillColor(phone::Color::clear());
    curveMask->setStrokeColor(phone::Color::black());
    curveMask->setLineWidth(5);
    curveMask->setLineCap(phone::LineCap::Round);
    curveMask->setLineJoin(phone::LineJoin::Round);
    auto curveLayer = bandGradient(1);
    curveLayer->setMask(curveMask);
    curveView_->layer()->addSublayer(curveLayer);
}

void ZRRunningInDoorCurveView::setUpDistanceViewSubviews() {
    const double c = curveView_->bounds().width();
    for (size_t i = 0; i < distanceList_.size(); ++i) {
        auto l = zrCurveLabel(distanceList_[i], FontHelper::customFontOfSize(12));
        // The labels' view starts at x = 0 but the curve view at 20, hence the added 20 that puts
        // each label under its grid line. At 375 wide the middle one is centred at 187.5.
        l->setCenter({double(i) * c * 0.25 + 20, l->bounds().height() / 2});
        distanceView_->addSubview(l);
    }
}

void ZRRunningInDoorCurveView::setFrameA() { curveAndDateView_->setCenter(centerA_); }
void ZRRunningInDoorCurveView::setFrameB() { curveAndDateView_->setCenter(centerB_); }
