/*
 * Stores the scale of one key frame and the gap per axis used to blend towards the next.
 */
#pragma once
// quillwork::timeline::ScaleFrame: scales its node, easing towards the next key frame's scale.
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }

protected:
    friend struct quillon::CreateAccess;
    ScaleFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    // One is the neutral scale, so an axis that is never set does not shrink or stretch the node.
    float _scaleX = 1;
    float _scaleY = 1;
    float _betweenScaleX = 0;
    float _betweenScaleY = 0;
};

}  // namespace quillwork::timeline
