#pragma once
// quillwork::timeline::InnerActionFrame: starts, or shows one frame of, the timeline action that
// its node runs under the node's own tag (a nested scene's animation), by frame range or by the
// name of one of its animation ranges.
#include <string>

#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

enum InnerActionType {
    Loop,
    Once,
    SingleFrame,
};

class InnerActionFrame : public Frame {
public:
    // The animation name that plays the inner action from 0 to its duration.
    static const std::string AnimationAllName;

    static InnerActionFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setInnerActionType(int type) { _innerActionType = type; }
    int getInnerActionType() const { return _innerActionType; }
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    bool isEnterWithName() const { return _enterWithName; }
    void setStartFrameIndex(int frameIndex);
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int frameIndex);
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setAnimationName(const std::string& animationName);
    const std::string& getAnimationName() const { return _animationName; }
    void setSingleFrameIndex(int frameIndex) { _singleFrameIndex = frameIndex; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }

protected:
    friend struct quillon::CreateAccess;
    InnerActionFrame() = default;
    bool init() { return true; }

    int _innerActionType = SingleFrame;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
    std::string _animationName;
    bool _enterWithName = false;
};

}  // namespace quillwork::timeline
