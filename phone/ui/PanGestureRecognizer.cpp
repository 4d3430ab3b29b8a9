#include "phone/ui/PanGestureRecognizer.h"

#include <algorithm>

#include "phone/ui/View.h"

namespace phone {

using S = GestureRecognizerState;

namespace {

Point toWindowVector(Point v, const View* view) {
    if (!view) return v;
    return view->convertPointToView(v, nullptr) - view->convertPointToView(Point{0, 0}, nullptr);
}

Point fromWindowVector(Point v, const View* view) {
    if (!view) return v;
    return view->convertPointFromView(v, nullptr) - view->convertPointFromView(Point{0, 0}, nullptr);
}

Point centroidOf(const TouchSet& touches, const TouchSet& except) {
    Point sum;
    int n = 0;
    for (const auto& t : touches) {
        if (std::find(except.begin(), except.end(), t) != except.end()) continue;
        sum = sum + t->location;
        ++n;
    }
    return n ? sum * (1.0 / n) : sum;
}

}  // namespace

Point PanGestureRecognizer::translationInView(const View* view) const {
    return fromWindowVector(centroid() - anchor_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    anchor_ = centroid() - toWindowVector(translation, view);
    samples_.clear();
    sample();
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return fromWindowVector(windowVelocity(), view); }

Point PanGestureRecognizer::windowVelocity() const {
    if (samples_.size() < 2) return velocity_;
    const auto& a = samples_.front();
    const auto& b = samples_.back();
    double dt = b.first - a.first;
    if (dt <= 0) return velocity_;
    return (b.second - a.second) * (1.0 / dt);
}

void PanGestureRecognizer::sample() {
    double t = now();
    samples_.push_back({t, centroid()});
    while (samples_.size() > 2 && t - samples_[1].first >= 0.1) samples_.pop_front();
    velocity_ = windowVelocity();
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    int n = static_cast<int>(this->touches().size());
    if (!started_ && state() == S::Possible) {
        if (n == static_cast<int>(touches.size()) && !acceptsStartAt(touches.front()->location))
            return setState(S::Failed);
        if (n > maxTouches_) return setState(S::Failed);
        started_ = true;
        start_ = anchor_ = centroid();
        samples_.clear();
        sample();
        return;
    }
    if (n > maxTouches_) return;
    // Another finger: the centroid jumps, the translation does not.
    Point before = centroidOf(this->touches(), touches);
    anchor_ = anchor_ + (centroid() - before);
    start_ = start_ + (centroid() - before);
    samples_.clear();
    sample();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    sample();
    int n = static_cast<int>(touches().size());
    if (state() == S::Possible) {
        if (n >= minTouches_ && n <= maxTouches_ && centroid().distanceTo(start_) >= kHysteresis)
            setState(S::Began);
        return;
    }
    setState(S::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    if (ended.size() >= touches().size()) {
        sample();
        setState(state() == S::Possible ? S::Failed : S::Ended);
        return;
    }
    Point after = centroidOf(touches(), ended);
    anchor_ = anchor_ + (after - centroid());
    start_ = start_ + (after - centroid());
    samples_.clear();
    samples_.push_back({now(), after});
}

void PanGestureRecognizer::reset() {
    started_ = false;
    samples_.clear();
    velocity_ = Point{};
}

bool ScreenEdgePanGestureRecognizer::acceptsStartAt(Point p) {
    View* v = view();
    Point local = v ? v->convertPointFromView(p, nullptr) : p;
    return local.x <= kEdgeWidth;
}

}  // namespace phone
