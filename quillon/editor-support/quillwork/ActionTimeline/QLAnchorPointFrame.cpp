/*
 * Places the node's anchor point on entering the frame and, when tweening, keeps the vector to the
 * next frame's anchor for onApply to scale and add.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLAnchorPointFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

AnchorPointFrame* AnchorPointFrame::create() {
    return quillon::createAutoreleased<AnchorPointFrame>();
}

AnchorPointFrame::AnchorPointFrame() = default;

void AnchorPointFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    if (_tween) {
        auto* next = static_cast<AnchorPointFrame*>(nextFrame);
        _betweenAnchorPoint = next->_anchorPoint - _anchorPoint;
    }
    _node->setAnchorPoint(_anchorPoint);
}

void AnchorPointFrame::onApply(float percent) {
    // A zero distance needs no work, since onEnter has already set the anchor that the sum would
    // give.
    if (!_node || (_betweenAnchorPoint.x == 0 && _betweenAnchorPoint.y == 0)) return;
    _node->setAnchorPoint(_betweenAnchorPoint * percent + _anchorPoint);
}

Frame* AnchorPointFrame::clone() {
    AnchorPointFrame* frame = AnchorPointFrame::create();
    frame->setAnchorPoint(_anchorPoint);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
