#pragma once
// quillon::Animation: an ordered list of frames, each shown for a number of delay units, played
// a number of times; quillon::AnimationFrame: one of its frames, a sprite frame with its length.
// Animations are run on sprites by the Animate action and kept by name in the AnimationCache.
#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class SpriteFrame;

class AnimationFrame : public Ref, public Clonable {
public:
    // Contract: the sprite frame is not null.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    AnimationFrame() = default;
    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    float getDelayUnits() const { return _delayUnits; }
    AnimationFrame* clone() const override;

protected:
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 0;
};

class Animation : public Ref, public Clonable {
public:
    // Each frame for `delay` seconds.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);
    // Each frame for its delay units times `delayPerUnit` seconds.
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    Animation() = default;

    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One pass through the frames, in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    Animation* clone() const override;

protected:
    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0;
    float _totalDelayUnits = 0;
    unsigned int _loops = 1;
};

NS_QL_END
