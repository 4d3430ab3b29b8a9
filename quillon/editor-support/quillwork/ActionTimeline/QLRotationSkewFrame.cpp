/*
 * Sets a node's two rotation skews on entry and blends them linearly towards the next key frame's.
 * The angles and their differences are fields of the SkewFrame base; the same arithmetic here
 * drives the node's rotation skew setters instead of its skew setters.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLRotationSkewFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

RotationSkewFrame* RotationSkewFrame::create() {
    return quillon::createAutoreleased<RotationSkewFrame>();
}

RotationSkewFrame::RotationSkewFrame() = default;

void RotationSkewFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    if (_tween) {
        // The cast is unchecked: a tweening frame must be followed by another RotationSkewFrame.
        auto* next = static_cast<RotationSkewFrame*>(nextFrame);
        _betweenSkewX = next->_skewX - _skewX;
        _betweenSkewY = next->_skewY - _skewY;
    }
}

void RotationSkewFrame::onApply(float percent) {
    if (!_node || (_betweenSkewX == 0 && _betweenSkewY == 0)) return;
    _node->setRotationSkewX(_skewX + percent * _betweenSkewX);
    _node->setRotationSkewY(_skewY + percent * _betweenSkewY);
}

Frame* RotationSkewFrame::clone() {
    RotationSkewFrame* frame = RotationSkewFrame::create();
    frame->setSkewX(_skewX);
    frame->setSkewY(_skewY);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
