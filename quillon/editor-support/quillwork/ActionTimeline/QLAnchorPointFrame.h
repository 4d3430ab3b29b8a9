/*
 * Declares the anchor point key frame, which holds its own point and the offset to the next one.
 */
#pragma once
// quillwork::timeline::AnchorPointFrame: sets its node's anchor point, easing towards the next key frame's.
#include "quillon/math/QLVec2.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setAnchorPoint(const quillon::Vec2& point) { _anchorPoint = point; }
    const quillon::Vec2& getAnchorPoint() const { return _anchorPoint; }

protected:
    friend struct quillon::CreateAccess;
    AnchorPointFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    quillon::Vec2 _anchorPoint{0.5f, 0.5f};
    // Written by onEnter when the frame tweens and read by onApply. From (0.5, 0.5) to (1, 0) it
    // is (0.5, -0.5).
    quillon::Vec2 _betweenAnchorPoint;
};

}  // namespace quillwork::timeline
