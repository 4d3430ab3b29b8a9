/*
 * Draws a ring gauge by letting a stroked arc mask a container of colour gradients, so that colour
 * shows only under the stroke. The path depends on size, angles and line width, the gradient
 * layers on size and colours, and the filled share on the stroke end alone. A resize redoes the
 * first two and keeps the third, since the shape layer lives as long as the view. setdata reads
 * the range at the moment of the call, so the limits have to be set before the value.
 */
#include "app/Foundation/VKArcProgressBar.h"

#include "phone/ui/BasicAnimation.h"
#include "phone/ui/Transaction.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<phone::GradientLayer> gradient(const phone::Rect& frame, std::vector<phone::Color> colors,
                                               phone::Point start, phone::Point end, std::vector<double> stops) {
    auto g = std::make_shared<phone::GradientLayer>();
    g->setFrame(frame);
    g->setColors(std::move(colors));
    g->setStartPoint(start);
    g->setEndPoint(end);
    g->setLocations(std::move(stops));
    return g;
}

}  // namespace

VKArcProgressBar::VKArcProgressBar(const phone::Rect& frame) : phone::View(frame) {
    progressLayer_ = std::make_shared<phone::ShapeLayer>();
    progressLayer_->setLineCap(phone::LineCap::Butt);
    progressLayer_->setFillColor(phone::Color::clear());
    progressLayer_->setStrokeColor(phone::Color::black());
    progressLayer_->setLineWidth(lineWidth_);
    progressLayer_->setStrokeStart(0);
    // Until the first setdata the whole arc counts as filled.
    progressLayer_->setStrokeEnd(1);
    rebuildAll();
}

void VKArcProgressBar::rebuildAll() {
    const phone::Rect b = bounds();
    progressLayer_->setFrame({0, 0, b.width(), b.height()});
    if (container_) container_->removeFromSuperlayer();
    container_ = std::make_shared<phone::Layer>();
    container_->setFrame({0, 0, b.width(), b.height()});
    layer()->addSublayer(container_);
    rebuildPath();
    rebuildGradients();
}

void VKArcProgressBar::layerBoundsSizeDidChange(phone::Layer& l, phone::Size oldSize) {
    phone::View::layerBoundsSizeDidChange(l, oldSize);
    if (&l == layer().get()) rebuildAll();
}

void VKArcProgressBar::rebuildPath() {
    const phone::Rect b = bounds();
    phone::Path path;
    // The stroke is centred on the path, so a view 100 wide with a line of 8 gets radius 42 and is
    // painted from 38 to 46. The default angles, -220 to 40, sweep 260 degrees.
    path.addArc({b.width() / 2, b.height() / 2}, b.width() / 2 - lineWidth_, startAngle_ * kPi / 180,
                endAngle_ * kPi / 180, true);
    progressLayer_->setPath(path);
}

void VKArcProgressBar::rebuildGradients() {
    if (colors_.empty() || !container_) return;
    // Walks a copy, because removing a layer changes the container's own list.
    for (const auto& l : std::vector<std::shared_ptr<phone::Layer>>(container_->sublayers())) l->removeFromSuperlayer();
    const phone::Rect b = bounds();
    const size_t n = colors_.size();
    if (n == 2) {
        container_->addSublayer(gradient({0, 0, b.width(), b.height()}, colors_, {0, 1}, {1, 0}, customLocations_));
    } else {
        // Each side gets its own gradient in the same direction, so the right one takes its
        // colours from the end of the list backwards. Five colours a b c d e give a b c on the
        // left and e d c on the right; the shared middle colour makes the sides meet.
        const size_t h = n / 2;
        std::vector<phone::Color> left(colors_.begin(), colors_.begin() + long(h));
        if (n % 2 == 1) left.push_back(colors_[h]);
        std::vector<phone::Color> right;
        for (size_t i = n; i-- > h;) right.push_back(colors_[i]);
        std::vector<double> stops = customLocations_;
        if (stops.empty()) {
            // One stop per colour, rising to one half: three colours on a side give 1/4, 1/3 and
            // 1/2.
            for (size_t k = left.size() + 1; k >= 2; --k) stops.push_back(1.0 / double(k));
        }
        container_->addSublayer(gradient({0, 0, b.width() / 2, b.height()}, left, {0, 0}, {0, 1}, stops));
        container_->addSublayer(gradient({b.width() / 2, 0, b.width() / 2, b.height()}, right, {0, 0}, {0, 1}, stops));
    }
    container_->setMask(progressLayer_);
}

void VKArcProgressBar::setMinData(double v) {
    minData_ = v;
    rebuildPath();
}

void VKArcProgressBar::setMaxData(double v) {
    maxData_ = v;
    rebuildPath();
}

void VKArcProgressBar::setStartAngle(double degrees) {
    startAngle_ = degrees;
    rebuildPath();
}

void VKArcProgressBar::setEndAngle(double degrees) {
    endAngle_ = degrees;
    rebuildPath();
}

void VKArcProgressBar::setWidth(double lineWidth) {
    lineWidth_ = lineWidth;
    progressLayer_->setLineWidth(lineWidth);
}

void VKArcProgressBar::setAnimatedTime(double seconds) {
    animatedTime_ = seconds;
    animationEnabled_ = seconds > 0;
}

void VKArcProgressBar::setGradientColorList(std::vector<phone::Color> colors) {
    colors_ = std::move(colors);
    rebuildGradients();
}

void VKArcProgressBar::setdata(double value, bool animated) {
    if (value > maxData_ || value < minData_) return;
    // The fraction leaves the minimum out of the numerator, as the rings were built. An empty
    // range (a pool of no capacity) shows an empty arc rather than dividing by zero.
    const double range = maxData_ - minData_;
    const double end = range > 0 ? value / range : 0;
    const bool animate = animated && animationEnabled_;
    phone::Transaction::begin();
    phone::Transaction::setDisableActions(!animate);
    // Read before the stroke end changes, so a value that arrives in mid-animation starts from
    // what is on screen and does not jump.
    const double shown = std::get<double>(progressLayer_->presentationValueForKeyPath("strokeEnd"));
    // The layer itself takes the final value too, so the arc stays there once the animation is
    // over.
    progressLayer_->setStrokeEnd(end);
    if (animate) {
        auto fill = phone::BasicAnimation::create("strokeEnd");
        fill->fromValue = shown;
        fill->toValue = end;
        fill->duration = animatedTime_;
        fill->timingFunction = phone::TimingFunction::easeIn();
        progressLayer_->addAnimation(fill, "strokeEnd");
    } else {
        // A fill still running would otherwise go on covering the new value.
        progressLayer_->removeAnimationForKey("strokeEnd");
    }
    phone::Transaction::commit();
}
