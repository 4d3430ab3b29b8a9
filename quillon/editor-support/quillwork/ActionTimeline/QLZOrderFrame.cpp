/*
 * Changes a node's local Z order in one jump when the key frame is entered; the next frame is
 * ignored, as the order is not blended.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLZOrderFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

ZOrderFrame* ZOrderFrame::create() {
    return quillon::createAutoreleased<ZOrderFrame>();
}

ZOrderFrame::ZOrderFrame() = default;

void ZOrderFrame::onEnter(Frame*, int) {
    // Entering without a node is allowed.
    if (_node) _node->setLocalZOrder(_zorder);
}

Frame* ZOrderFrame::clone() {
    ZOrderFrame* frame = ZOrderFrame::create();
    frame->setZOrder(_zorder);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
