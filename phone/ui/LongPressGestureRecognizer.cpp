#include "phone/ui/LongPressGestureRecognizer.h"

#include "phone/foundation/RunLoop.h"

namespace phone {

using S = GestureRecognizerState;

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (state() != S::Possible) return;
    int n = static_cast<int>(touches().size());
    if (n > touchesRequired_) {
        cancelTimer();
        return setState(S::Failed);
    }
    if (n < touchesRequired_) return;
    start_ = centroid();
    cancelTimer();
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    timer_ = RunLoop::main().postAt(now() + minimumPressDuration_, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (!self) return;
        self->timer_ = 0;
        if (self->state() == S::Possible) self->setState(S::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == S::Possible) {
        if (timer_ && centroid().distanceTo(start_) > allowableMovement_) {
            cancelTimer();
            setState(S::Failed);
        }
        return;
    }
    setState(S::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    bool allUp = ended.size() >= touches().size();
    if (state() == S::Possible) {
        cancelTimer();
        return setState(S::Failed);
    }
    if (allUp) setState(S::Ended);
}

void LongPressGestureRecognizer::reset() { cancelTimer(); }

}  // namespace phone
