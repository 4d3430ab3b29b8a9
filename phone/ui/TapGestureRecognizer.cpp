/*
 * Counts taps from finger touches and decides between Recognized and Failed. Each tap collects its
 * fingers' start points, checks their movement, and is counted once the last finger lifts; a timer
 * then bounds the wait for the next one. The tap count lasts until reset(), the start points only
 * for one tap.
 */
#include "phone/ui/TapGestureRecognizer.h"

#include "phone/foundation/RunLoop.h"

namespace phone {

TapGestureRecognizer::~TapGestureRecognizer() { cancelTimer(); }

void TapGestureRecognizer::cancelTimer() {
    if (timer_) RunLoop::main().cancel(timer_);
    // Zero means that no timer is pending.
    timer_ = 0;
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    cancelTimer();
    if (static_cast<int>(this->touches().size()) > touchesRequired_) return setState(GestureRecognizerState::Failed);
    for (const auto& t : touches) {
        // Later taps are measured from the first tap's location, not from the previous tap, so
        // drift cannot add up.
        if (taps_ > 0 && t->location.distanceTo(firstTapLocation_) > kMaximumTapDistance)
            return setState(GestureRecognizerState::Failed);
        starts_.push_back({t.get(), t->location});
        ++fingersThisTap_;
    }
    if (taps_ == 0 && !touches.empty()) firstTapLocation_ = touches.front()->location;
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches)
        for (const auto& [touch, start] : starts_)
            if (touch == t.get() && t->location.distanceTo(start) > kMaximumTapMovement)
                return setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // The lift point must pass the movement check too; that may fail the gesture, hence the state
    // test next.
    touchesMoved(touches, event);
    if (state() != GestureRecognizerState::Possible) return;
    if (touches.size() < this->touches().size()) return;  // fingers still down
    // Too few fingers show only here: one finger when two are required gives 1 != 2.
    if (fingersThisTap_ != touchesRequired_) return setState(GestureRecognizerState::Failed);
    ++taps_;
    fingersThisTap_ = 0;
    starts_.clear();
    if (taps_ >= tapsRequired_) return setState(GestureRecognizerState::Recognized);
    // Wait for the next tap; none in time is a failure.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    timer_ = RunLoop::main().postAt(now() + kMaximumTapInterval, [weak] {
        auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
        if (!self) return;
        // This timer has fired, so cancelTimer() must not cancel its id later.
        self->timer_ = 0;
        if (self->state() == GestureRecognizerState::Possible) self->setState(GestureRecognizerState::Failed);
    });
}

void TapGestureRecognizer::reset() {
    cancelTimer();
    taps_ = 0;
    fingersThisTap_ = 0;
    starts_.clear();
}

}  // namespace phone
