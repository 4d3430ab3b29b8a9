/*
 * Keeps two skew angles and their differences to the next key frame.
 */
#pragma once
// quillwork::timeline::SkewFrame: skews its node, easing towards the next key frame's skew.
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class SkewFrame : public Frame {
public:
    static SkewFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setSkewX(float skewx) { _skewX = skewx; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewy) { _skewY = skewy; }
    float getSkewY() const { return _skewY; }

protected:
    friend struct quillon::CreateAccess;
    SkewFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    // These fields and their setters are shared with RotationSkewFrame, which applies them as
    // rotation skew, so a change here affects both kinds of frame.
    float _skewX = 0;
    float _skewY = 0;
    float _betweenSkewX = 0;
    float _betweenSkewY = 0;
};

}  // namespace quillwork::timeline
