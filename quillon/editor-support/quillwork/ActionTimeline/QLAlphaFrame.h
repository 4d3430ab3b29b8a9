/*
 * Declares the opacity key frame, which holds its own value and the distance to the next one.
 */
#pragma once
// quillwork::timeline::AlphaFrame: sets its node's opacity, easing towards the next key frame's.
#include <cstdint>

#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class AlphaFrame : public Frame {
public:
    static AlphaFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }

protected:
    friend struct quillon::CreateAccess;
    AlphaFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    uint8_t _alpha = 255;
    // An int because the distance is signed and spans -255 to 255: going from 255 to 0 gives -255,
    // which a uint8_t could not hold.
    int _betweenAlpha = 0;
};

}  // namespace quillwork::timeline
