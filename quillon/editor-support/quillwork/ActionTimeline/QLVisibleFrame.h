/*
 * Carries one on/off state for a key frame, with no differences to a next frame because there is
 * nothing to blend.
 */
#pragma once
// quillwork::timeline::VisibleFrame: shows or hides its node.
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

protected:
    friend struct quillon::CreateAccess;
    VisibleFrame();
    bool init() { return true; }

    // A frame that is never given a state shows its node.
    bool _visible = true;
};

}  // namespace quillwork::timeline
