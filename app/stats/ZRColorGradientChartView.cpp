/*
 * Turns a list of numbers into a smoothed line over a filled area. Setting the values records
 * their count and asks for a redraw; draw() then derives the vertical scale from the smallest and
 * largest value before anything is plotted, because the point and curve methods read that stored
 * scale. With a whole-number height, the value 0, the lowest grid line and the floor of the area
 * share one level, 20 points above the bottom edge.
 */
#include "app/stats/ZRColorGradientChartView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/graphics/Gradient.h"
#include "phone/graphics/GraphicsContext.h"

ZRColorGradientChartView::ZRColorGradientChartView(const phone::Rect& frame) : phone::View(frame) { setupGraph(); }

// The two scale figures are only starting values: setDataArray() replaces dx_ and draw() replaces
// dy_.
void ZRColorGradientChartView::setupGraph() {
    dx_ = 50;
    dy_ = 100;
    spacing_ = 5;
    setZero_ = 1;
    granularity = 25;
    strokesWidth_ = 10;
    setBackgroundColor(phone::Color::white());
}

void ZRColorGradientChartView::setDataArray(std::vector<double> values) {
    dataArray_ = std::move(values);
    pointArray_ = dataArray_;
    // arrayOfPoints() divides by this count less one, so it has to change together with
    // pointArray_.
    dx_ = static_cast<double>(dataArray_.size());
    setNeedsDisplay();
}

void ZRColorGradientChartView::setStrokesWidth(int64_t width) {
    strokesWidth_ = width;
    setNeedsDisplay();
}

void ZRColorGradientChartView::calculateHeight() {
    if (pointArray_.empty()) return;
    auto [lo, hi] = std::minmax_element(pointArray_.begin(), pointArray_.end());
    // Values from -3.7 to 12.9 give 3 + 12 + 5 = 20, since fractions are cut off before adding.
    dy_ = std::fabs(std::trunc(*lo)) + std::trunc(*hi) + static_cast<double>(spacing_);
}

std::vector<phone::Point> ZRColorGradientChartView::arrayOfPoints() const {
    const double w = std::trunc(frame().width()), h = std::trunc(frame().height());
    const size_t n = pointArray_.size();
    std::vector<phone::Point> out;
    // dx (the number of values) is the basis of the step: n values span the width in n - 1 steps.
    const double step = dx_ > 1 ? w / (dx_ - 1) : 0;
    for (size_t i = 0; i < n; ++i) {
        // Three values in a width of 300 give x = 300, 150 and 0; a lone value sits on the right
        // edge.
        double x = n > 1 ? w - step * static_cast<double>(i) : w;
        // With a height of 220 and dy_ at 20, the value 12 lands at 220 - 11 * 12 - 20 = 68 and 0
        // at 200; negative values fall below that baseline.
        double y = dy_ != 0 ? (h - h / dy_ * pointArray_[i]) / static_cast<double>(setZero_) - 20 : h - 20;
        out.push_back({x, y});
    }
    return out;
}

phone::Path ZRColorGradientChartView::curvePath() const {
    auto points = arrayOfPoints();
    phone::Path path;
    if (points.empty()) return path;
    std::vector<phone::Point> padded;
    // Each segment is shaped by a neighbour on either side, so both end points are doubled to give
    // the first and last segments one too.
    padded.push_back(points.front());
    padded.insert(padded.end(), points.begin(), points.end());
    padded.push_back(points.back());
    path.moveTo(padded.front());
    // One value pads to three entries, which hold no segment, so the path stays on that point.
    if (padded.size() >= 4) {
        for (size_t e = 1; e + 2 < padded.size(); ++e) {
            const phone::Point p0 = padded[e - 1], p1 = padded[e], p2 = padded[e + 1], p3 = padded[e + 2];
            for (int64_t i = 1; i < granularity; ++i) {
                double t = static_cast<double>(i) / static_cast<double>(granularity), tt = t * t, ttt = tt * t;
                auto at = [&](double a0, double a1, double a2, double a3) {
                    // Halfway (t = 0.5) through the coordinates 0, 0, 10, 10 this gives 0.5 * (5 +
                    // 7.5 - 2.5) = 5.
                    return 0.5 * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * tt + (3 * a1 - a0 - 3 * a2 + a3) * ttt);
                };
                path.lineTo({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
            }
            // Ends the segment exactly on the data point. With a granularity of 1 or less the
            // inner loop adds nothing, and the curve becomes straight lines.
            path.lineTo(p2);
        }
    }
    path.lineTo(padded.back());
    return path;
}

void ZRColorGradientChartView::draw(phone::GraphicsContext& ctx, const phone::Rect& bounds) {
    phone::View::draw(ctx, bounds);
    if (pointArray_.empty()) return;
    calculateHeight();
    drawLines(ctx);
    drawWithType(ctx, 0);
    // The area comes after the stroke, so opaque area colours cover the half of the stroke below
    // the curve.
    drawWithType(ctx, 1);
    drawText(ctx);
}

void ZRColorGradientChartView::drawLines(phone::GraphicsContext& ctx) const {
    if (yAxisValues.size() < 2) return;
    const double w = frame().width(), h = frame().height();
    const double m = static_cast<double>(yAxisValues.size()), s = (h - 20) / (m + 1);
    ctx.save();
    ctx.setLineWidth(1);
    ctx.setLineCap(phone::LineCap::Round);
    ctx.setShouldAntialias(true);
    ctx.setStrokeColor(phone::Color(0.980, 0.980, 0.980, 1));
    for (size_t i = 0; i < yAxisValues.size(); ++i) {
        double y = h - 20 - s * static_cast<double>(i);
        ctx.strokeLine({0, y}, {w, y});
    }
    ctx.restore();
}

void ZRColorGradientChartView::drawWithType(phone::GraphicsContext& ctx, int type) const {
    const double w = frame().width(), h = frame().height();
    phone::Path path = curvePath();
    const auto& colors = type == 0 ? strokesColors : chartColors;
    // Only the first and last colours are used. Leaving before save() keeps the save and restore
    // calls paired.
    if (colors.size() < 2) return;
    phone::Gradient gradient({{0, colors.front()}, {1, colors.back()}});
    ctx.save();
    if (type == 0) {
        // The stroke's outline is the shape the gradient shows through.
        const double half = static_cast<double>(strokesWidth_) / 2;
        phone::Rect box = path.bounds().inset(-half, -half);
        // SourceIn keeps the gradient only where the layer is already painted. The separate layer
        // limits that to the stroke; without it the grid and background would count as painted
        // too.
        ctx.beginTransparencyLayer();
        ctx.setLineWidth(static_cast<double>(strokesWidth_));
        ctx.setLineCap(phone::LineCap::Round);
        ctx.setLineJoin(phone::LineJoin::Round);
        ctx.setStrokeColor(phone::Color::black());
        ctx.strokePath(path);
        ctx.setBlendMode(phone::BlendMode::SourceIn);
        ctx.drawLinearGradient(gradient, {box.minX(), box.minY()}, {box.maxX(), box.minY()});
        ctx.endTransparencyLayer();
    } else {
        // The curve ends at the left, so the floor is traced from left to right and close()
        // returns to the first point.
        path.lineTo({0, h - 20});
        path.lineTo({w, h - 20});
        path.close();
        phone::Rect box = path.bounds();
        // The clip lasts until restore(), which frees the axis texts from it.
        ctx.clip(path);
        ctx.drawLinearGradient(gradient, {box.minX(), box.minY()}, {box.maxX(), box.minY()});
    }
    ctx.restore();
}

void ZRColorGradientChartView::drawText(phone::GraphicsContext& ctx) const {
    const double w = frame().width(), h = frame().height();
    phone::TextAttributes attrs;
    attrs.font = phone::Font::systemFont(15);
    attrs.color = ColorHelper::rgbColorWithRed(153, 153, 153);
    if (!xAxisUnit.empty()) {
        double tw = StringHelper::textSizeWithFont(xAxisUnit, *attrs.font).width;
        ctx.drawText(phone::AttributedString(xAxisUnit, attrs), phone::Rect(w - tw - 10, h - 40, tw, 20));
    }
    if (xAxisValues.size() >= 2) {
        const double k = static_cast<double>(xAxisValues.size());
        for (size_t i = 0; i < xAxisValues.size(); ++i)
            ctx.drawText(phone::AttributedString(xAxisValues[i], attrs), phone::Rect(w / (k + 1) * (i + 1), h - 16, 20, 20));
    }
    if (yAxisValues.size() >= 2) {
        const double s = (h - 20) / (static_cast<double>(yAxisValues.size()) + 1);
        // The box starts 16 points above its grid line, using the same step as drawLines(); change
        // both together.
        for (size_t i = 0; i < yAxisValues.size(); ++i)
            ctx.drawText(phone::AttributedString(yAxisValues[i], attrs), phone::Rect(15, h - 36 - s * static_cast<double>(i), 20, 20));
    }
}
