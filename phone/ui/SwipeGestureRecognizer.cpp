/*
 * Follows the fingers' centroid from where it stood when the last finger landed and judges the
 * stroke on each move, with the time counted from the first finger.
 */
#include "phone/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace phone {

using S = GestureRecognizerState;

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    int n = static_cast<int>(touches().size());
    if (n > touchesRequired_) return setState(S::Failed);
    start_ = centroid();
    if (!started_) startTime_ = now();
    started_ = true;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (now() - startTime_ > kMaximumDuration) return setState(S::Failed);
    if (static_cast<int>(touches().size()) != touchesRequired_) return;
    Point d = centroid() - start_;
    double ax = std::fabs(d.x), ay = std::fabs(d.y);
    unsigned dir = 0;
    double along = 0, across = 0;
    if (ax >= ay) { dir = d.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft; along = ax; across = ay; }
    else { dir = d.y > 0 ? SwipeDirectionDown : SwipeDirectionUp; along = ay; across = ax; }
    if (along < kMinimumDistance) return;
    // A travel of (60, 20) passes for a right swipe, as 20 is under 30; (60, 35) fails.
    if (!(direction_ & dir) || across >= along / 2) return setState(S::Failed);
    setState(S::Recognized);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // The lifting position gets the same test first, so a stroke completed by the last event still
    // counts.
    touchesMoved(touches, event);
    if (state() == S::Possible) setState(S::Failed);
}

}  // namespace phone
