#pragma once
// One key frame of the older UI actions: a target value on one of five property tracks,
// turned into an eased engine action that runs from the previous frame's value to this one.
#include <vector>

#include "quillon/2d/QLActionInterval.h"
#include "quillon/base/QLRef.h"

namespace quillwork {

enum FrameType {
    kKeyframeMove = 0,
    kKeyframeScale,
    kKeyframeRotate,
    kKeyframeTint,
    kKeyframeFade,
    kKeyframeMax,
};
constexpr int FRAME_MOVE = kKeyframeMove;
constexpr int FRAME_SCALE = kKeyframeScale;
constexpr int FRAME_ROTATE = kKeyframeRotate;
constexpr int FRAME_TINT = kKeyframeTint;
constexpr int FRAME_FADE = kKeyframeFade;

class ActionFrame : public quillon::Ref {
public:
    ActionFrame() = default;
    ~ActionFrame() override = default;

    void setFrameIndex(int index) { _frameIndex = index; }
    int getFrameIndex() const { return _frameIndex; }
    void setFrameType(int frameType) { _frameType = frameType; }
    int getFrameType() const { return _frameType; }
    void setTweenType(int tweenType) { _tweenType = tweenType; }
    int getTweenType() const { return _tweenType; }
    const std::vector<float>& getTweenParameters() const { return _tweenParameters; }

    virtual quillon::ActionInterval* getAction(float duration);
    virtual quillon::ActionInterval* getAction(float duration, ActionFrame* srcFrame);
    virtual void setTweenParameters(const std::vector<float>& parameters);
    // The action wrapped in the ease that the tween type names (0, and any unknown type, none).
    virtual quillon::ActionInterval* makeEasedAction(quillon::ActionInterval* action);

protected:
    int _frameType = 0;
    int _frameIndex = 0;
    int _tweenType = 0;
    std::vector<float> _tweenParameters;
};

}  // namespace quillwork
