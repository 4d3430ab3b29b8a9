/*
 * Blends a progress timer's percentage linearly between a value read in startWithTarget and one
 * fixed at creation, so startWithTarget has to run before update.
 */
#include "quillon/2d/QLActionProgressTimer.h"

#include "quillon/2d/QLProgressTimer.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>([&](ProgressTo* action) {
        return action->initWithDuration(duration, percent);
    });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = percent;
    return true;
}

// The copy carries the duration and end value only; its start value is read afresh when it is
// started.
ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

ProgressTo* ProgressTo::reverse() const {
    QLASSERT(false, "reverse() not supported in ProgressTo");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A target of another kind is refused instead of being read as a timer.
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    QLASSERT(timer != nullptr, "ProgressTo needs a ProgressTimer");
    _from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float time) {
    // From 20 to 80, a time of 0.5 sets 50. A target that is no timer fails the cast and is left
    // untouched.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * time);
}

NS_QL_END
