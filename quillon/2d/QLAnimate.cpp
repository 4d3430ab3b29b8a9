/*
 * Converts the action's progress from 0 to 1 into sprite frame changes. initWithAnimation turns
 * the frames' delay units into start fractions within one loop, startWithTarget rewinds the
 * playback position, and update shows the frames whose start has been reached. _nextFrame and
 * _executedLoops carry the position from one update to the next.
 */
#include "quillon/2d/QLAnimate.h"

#include <cmath>

#include "quillon/2d/QLAnimation.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>([&](Animate* action) { return action->initWithAnimation(animation); });
}

Animate::~Animate() { QL_SAFE_RELEASE(_animation); }

bool Animate::initWithAnimation(Animation* animation) {
    QLASSERT(animation != nullptr, "Animate: argument Animation must be non-nullptr");
    if (!animation) return false;
    const float singleDuration = animation->getDuration();
    ActionInterval::initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    // Retaining before releasing keeps the animation alive when the one already held is passed in
    // again.
    animation->retain();
    QL_SAFE_RELEASE(_animation);
    _animation = animation;
    _nextFrame = 0;
    _executedLoops = 0;
    _splitTimes.clear();
    _splitTimes.reserve(static_cast<size_t>(animation->getFrames().size()));
    const float totalUnits = animation->getTotalDelayUnits();
    float accumulatedUnits = 0;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Delay units 1, 2 and 1 give the starts 0, 0.25 and 0.75. With a total of zero the starts
        // are all 0, which also avoids the division.
        _splitTimes.push_back(totalUnits > 0 ? accumulatedUnits / totalUnits : 0.0f);
        accumulatedUnits += frame->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    Vector<AnimationFrame*> reversed(frames.size());
    // The signed index lets the loop end after 0, and an empty list skips it.
    for (ssize_t i = frames.size() - 1; i >= 0; --i) reversed.pushBack(frames.at(i)->clone());
    return create(Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    QLASSERT(dynamic_cast<Sprite*>(target) != nullptr, "Animate: the target must be a Sprite");
    ActionInterval::startWithTarget(target);
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) return;
    // Within a loop, t is the fraction of that loop; a new loop starts from the first frame.
    if (t < 1.0f) {
        // With 3 loops, a t of 0.5 becomes 1.5: loop 1, halfway through. At t = 1 this block is
        // skipped, so t stays 1 and the remaining frames are reached instead of wrapping to 0.
        t *= static_cast<float>(_animation->getLoops());
        const auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            _executedLoops++;
        }
        t = std::fmod(t, 1.0f);
    }
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    const int count = static_cast<int>(_splitTimes.size());
    // A long step may pass several frames at once; they are set in order, so the last one reached
    // stays visible.
    for (int i = _nextFrame; i < count; ++i) {
        if (_splitTimes[static_cast<size_t>(i)] > t) break;
        sprite->setSpriteFrame(frames.at(i)->getSpriteFrame());
        _nextFrame = i + 1;
    }
}

NS_QL_END
