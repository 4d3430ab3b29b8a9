/*
 * Shows or hides a node at the moment its key frame is entered. Nothing is blended, so the state
 * holds until something else changes it.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLVisibleFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

VisibleFrame* VisibleFrame::create() {
    return quillon::createAutoreleased<VisibleFrame>();
}

VisibleFrame::VisibleFrame() = default;

void VisibleFrame::onEnter(Frame*, int) {
    // Without a node, entering does nothing.
    if (_node) _node->setVisible(_visible);
}

Frame* VisibleFrame::clone() {
    VisibleFrame* frame = VisibleFrame::create();
    frame->setVisible(_visible);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
