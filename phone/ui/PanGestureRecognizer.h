#pragma once
// A drag: one or more fingers (minimum..maximumNumberOfTouches) moving together. Continuous:
// Began once the fingers' centroid has moved kHysteresis points, Changed as it moves, Ended
// when the last finger lifts (Failed when it lifts before Began). The translation is the
// centroid's movement since the first touch (including the hysteresis), in a view's
// coordinates; setTranslation rebases it. The velocity is taken over the last 0.1 s.
#include <climits>
#include <deque>

#include "phone/ui/GestureRecognizer.h"

namespace phone {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int n) { minTouches_ = n < 1 ? 1 : n; }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int n) { maxTouches_ = n < 1 ? 1 : n; }

    // In `view`'s coordinates (window coordinates for nullptr).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second in `view`'s coordinates.
    Point velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;
    // Whether the gesture may start with the first touch at `p` (window coordinates).
    virtual bool acceptsStartAt(Point p) { (void)p; return true; }

private:
    void sample();
    Point windowVelocity() const;

    int minTouches_ = 1;
    int maxTouches_ = INT_MAX;
    bool started_ = false;
    Point start_;
    Point anchor_;  // the centroid at zero translation
    std::deque<std::pair<double, Point>> samples_;
    Point velocity_;
};

// A pan that starts only at the left edge of its view (the navigation back-swipe).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double kEdgeWidth = 20;
    using PanGestureRecognizer::PanGestureRecognizer;

protected:
    bool acceptsStartAt(Point p) override;
};

}  // namespace phone
