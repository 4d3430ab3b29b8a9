/*
 * Draws a partly open ring on one shape sublayer and turns the view's whole layer, so the path
 * need not be rebuilt during a turn. Size changes are only stored and take effect in
 * layoutSubviews(), which sets frame, line width and path together. Starting and stopping add and
 * remove one animation under a fixed key and keep the view's visibility in step with it.
 */
#include "phone/ui/SpinnerView.h"

#include <algorithm>

#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ShapeLayer.h"

namespace phone {

namespace {
constexpr double kPi = 3.14159265358979323846;
const char* const kSpinKey = "spin";
}  // namespace

SpinnerView::SpinnerView(double radius, double thickness)
    : View(Rect(0, 0, 2 * radius + thickness, 2 * radius + thickness)), radius_(radius), thickness_(thickness) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    ring_ = std::make_shared<ShapeLayer>();
    ring_->setFillColor(Color::clear());
    ring_->setStrokeColor(Color::black());
    ring_->setLineCap(LineCap::Round);
    // The path is a full circle; ending the stroke at 0.8 leaves a fifth of it open, which makes
    // the turning visible.
    ring_->setStrokeEnd(0.8);
    layer()->addSublayer(ring_);
    // Matches the defaults of hidesWhenStopped_ and animating_: a new spinner is stopped, hence
    // hidden.
    setHidden(true);
    setNeedsLayout();
}

SpinnerView::~SpinnerView() { layer()->removeAnimationForKey(kSpinKey); }

void SpinnerView::setRing(double radius, double thickness) {
    radius_ = std::max(0.0, radius);
    thickness_ = std::max(0.0, thickness);
    setNeedsLayout();
}

Color SpinnerView::color() const { return ring_->strokeColor(); }

void SpinnerView::setColor(const Color& c) {
    ring_->setStrokeColor(c);
    setNeedsDisplay();
}

void SpinnerView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // A running spinner stays visible; stopAnimating() applies the new setting later.
    if (!animating_) setHidden(h);
}

Size SpinnerView::sizeThatFits(Size) const { return Size(2 * radius_ + thickness_, 2 * radius_ + thickness_); }

void SpinnerView::layoutSubviews() {
    Rect b = bounds();
    ring_->setFrame(b);
    ring_->setLineWidth(thickness_);
    Path arc;
    arc.addArc(Point(b.width() / 2, b.height() / 2), radius_, -kPi / 2, 3 * kPi / 2, true);
    ring_->setPath(arc);
}

void SpinnerView::startAnimating() {
    animating_ = true;
    setHidden(false);
    // A second start keeps the running turn instead of beginning again from angle 0.
    if (layer()->animationForKey(kSpinKey)) return;
    auto spin = BasicAnimation::create("transform.rotation");
    spin->fromValue = 0.0;
    spin->toValue = 2 * kPi;
    spin->duration = kTurnDuration;
    spin->timingFunction = TimingFunction::linear();
    spin->repeatCount = BasicAnimation::kRepeatForever;
    spin->removedOnCompletion = false;
    layer()->addAnimation(spin, kSpinKey);
}

void SpinnerView::stopAnimating() {
    animating_ = false;
    layer()->removeAnimationForKey(kSpinKey);
    if (hidesWhenStopped_) setHidden(true);
}

}  // namespace phone
