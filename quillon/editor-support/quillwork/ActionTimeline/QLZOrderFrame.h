/*
 * Carries one whole-number Z order for a key frame and leaves onApply as inherited, since no value
 * lies between two entries.
 */
#pragma once
// quillwork::timeline::ZOrderFrame: sets its node's local Z order.
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }

protected:
    friend struct quillon::CreateAccess;
    ZOrderFrame();
    bool init() { return true; }

    // Zero is applied on entry if no order was set.
    int _zorder = 0;
};

}  // namespace quillwork::timeline
