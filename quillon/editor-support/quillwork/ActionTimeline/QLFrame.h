#pragma once
// quillwork::timeline::Frame: one key frame of a timeline, the value of one node property at one
// frame index. Entering it puts its value on the node (and, with tween on, works out the
// difference to the next key frame); apply then eases the progress between the two.
#include <vector>

#include "quillon/base/QLRef.h"

namespace quillon {
class Node;
}

namespace quillwork::timeline {

class Timeline;

class Frame : public quillon::Ref {
public:
    ~Frame() override = default;

    virtual void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return _frameIndex; }
    virtual void setTimeline(Timeline* timeline) { _timeline = timeline; }
    virtual Timeline* getTimeline() const { return _timeline; }
    virtual void setNode(quillon::Node* node) { _node = node; }
    virtual quillon::Node* getNode() const { return _node; }
    virtual void setTween(bool tween) { _tween = tween; }
    virtual bool isTween() const { return _tween; }
    virtual void setTweenType(int tweenType) { _tweenType = tweenType; }
    virtual int getTweenType() const { return _tweenType; }
    virtual void setEasingParams(const std::vector<float>& easingParams);
    virtual const std::vector<float>& getEasingParams() const { return _easingParams; }
    virtual bool isEnterWhenPassed() const { return _enterWhenPassed; }

    // next is the following key frame of the same timeline, or this frame itself at the end.
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex) = 0;
    virtual void apply(float percent);
    virtual Frame* clone() = 0;

protected:
    Frame() = default;

    virtual void onApply(float percent) { (void)percent; }
    virtual float tweenPercent(float percent);
    virtual void emitEvent();
    virtual void cloneProperty(Frame* frame);

    unsigned int _frameIndex = 0;
    bool _tween = true;
    bool _enterWhenPassed = false;
    int _tweenType = 0;
    std::vector<float> _easingParams;
    Timeline* _timeline = nullptr;  // not retained
    quillon::Node* _node = nullptr;  // not retained
};

}  // namespace quillwork::timeline
