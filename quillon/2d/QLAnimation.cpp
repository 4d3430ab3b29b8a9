/*
 * Builds timed frame lists out of sprite frames. Each AnimationFrame holds a counted reference to
 * its sprite frame, and an Animation adds up its frames' delay units once, at init, so that its
 * duration is a plain product later.
 */
#include "quillon/2d/QLAnimation.h"

#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    return createAutoreleased<AnimationFrame>(
        [&](AnimationFrame* frame) { return frame->initWithSpriteFrame(spriteFrame, delayUnits); });
}

AnimationFrame::~AnimationFrame() { QL_SAFE_RELEASE(_spriteFrame); }

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits) {
    QLASSERT(spriteFrame != nullptr, "Invalid spriteFrame");
    if (!spriteFrame) return false;
    // The new sprite frame is retained first, in case it is the one about to be released.
    spriteFrame->retain();
    QL_SAFE_RELEASE(_spriteFrame);
    _spriteFrame = spriteFrame;
    _delayUnits = delayUnits;
    return true;
}

AnimationFrame* AnimationFrame::clone() const { return create(_spriteFrame, _delayUnits); }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    Vector<AnimationFrame*> animationFrames(frames.size());
    for (SpriteFrame* frame : frames) {
        // One unit per frame makes the delay the seconds per frame: 4 frames at 0.25 total 4
        // units, or 1 second.
        AnimationFrame* animationFrame = AnimationFrame::create(frame, 1);
        // One frame that cannot be made fails the whole animation instead of leaving a gap in it.
        if (!animationFrame) return nullptr;
        animationFrames.pushBack(animationFrame);
    }
    return create(animationFrames, delay, loops);
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    return createAutoreleased<Animation>(
        [&](Animation* animation) { return animation->initWithAnimationFrames(frames, delayPerUnit, loops); });
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    _frames = frames;
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    // Starting from zero keeps a repeated init from adding to the earlier sum.
    _totalDelayUnits = 0;
    for (AnimationFrame* frame : _frames) _totalDelayUnits += frame->getDelayUnits();
    return true;
}

// The new animation has its own list but shares the AnimationFrame objects in it.
Animation* Animation::clone() const { return create(_frames, _delayPerUnit, _loops); }

NS_QL_END
