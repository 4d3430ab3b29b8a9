/*
 * Skews a node on entry and moves both angles in step towards the next key frame's as percent goes
 * from 0 to 1.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkewFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

SkewFrame* SkewFrame::create() {
    return quillon::createAutoreleased<SkewFrame>();
}

SkewFrame::SkewFrame() = default;

void SkewFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    if (_tween) {
        // If the timeline passes this frame as its own successor, as it does at the ends, both
        // differences are zero and the skew is held.
        auto* next = static_cast<SkewFrame*>(nextFrame);
        _betweenSkewX = next->_skewX - _skewX;
        _betweenSkewY = next->_skewY - _skewY;
    }
}

void SkewFrame::onApply(float percent) {
    if (!_node || (_betweenSkewX == 0 && _betweenSkewY == 0)) return;
    _node->setSkewX(_skewX + percent * _betweenSkewX);
    _node->setSkewY(_skewY + percent * _betweenSkewY);
}

Frame* SkewFrame::clone() {
    SkewFrame* frame = SkewFrame::create();
    frame->setSkewX(_skewX);
    frame->setSkewY(_skewY);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
