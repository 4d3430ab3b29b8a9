#pragma once
// quillon::Animate: plays an animation on a sprite: over the animation's duration (times its
// loops) it shows each frame from the moment its delay units start. Stopping leaves the frame
// reached.
#include <vector>

#include "quillon/2d/QLActionInterval.h"

NS_QL_BEGIN

class Animation;

class Animate : public ActionInterval {
public:
    // Contract: the animation is not null.
    static Animate* create(Animation* animation);
    Animate() = default;
    ~Animate() override;

    bool initWithAnimation(Animation* animation);
    Animation* getAnimation() const { return _animation; }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    // Contract: the target is a Sprite.
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Animation* _animation = nullptr;
    // The fraction of one loop at which each frame starts.
    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    unsigned int _executedLoops = 0;
};

NS_QL_END
