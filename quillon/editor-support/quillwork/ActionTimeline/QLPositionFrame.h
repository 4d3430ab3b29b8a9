/*
 * Holds the position of one key frame, plus the distance to the next one, kept from entry for
 * later apply calls.
 */
#pragma once
// quillwork::timeline::PositionFrame: moves its node, easing towards the next key frame's position.
#include "quillon/math/QLVec2.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class PositionFrame : public Frame {
public:
    static PositionFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setPosition(const quillon::Vec2& position) { _position = position; }
    const quillon::Vec2& getPosition() const { return _position; }

protected:
    friend struct quillon::CreateAccess;
    PositionFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    quillon::Vec2 _position;
    // While both distances are zero, onApply leaves the node where onEnter put it.
    float _betweenX = 0;
    float _betweenY = 0;
};

}  // namespace quillwork::timeline
