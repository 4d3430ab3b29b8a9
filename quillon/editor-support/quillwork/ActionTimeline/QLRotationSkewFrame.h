#pragma once
// quillwork::timeline::RotationSkewFrame: turns its node by rotation skew X and Y in degrees, easing towards the next key frame's.
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkewFrame.h"

namespace quillwork::timeline {

class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

protected:
    friend struct quillon::CreateAccess;
    RotationSkewFrame();
    bool init() { return true; }

    void onApply(float percent) override;
};

}  // namespace quillwork::timeline
