/*
 * Sets the node's opacity on entering the frame and stores the signed distance to the next frame,
 * which onApply then scales by the elapsed fraction.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLAlphaFrame.h"

#include "quillon/editor-support/quillwork/ActionTimeline/QLTimelineChannel.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

AlphaFrame* AlphaFrame::create() {
    return quillon::createAutoreleased<AlphaFrame>();
}

AlphaFrame::AlphaFrame() = default;

void AlphaFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setOpacity(_alpha);
    if (_tween) _betweenAlpha = static_cast<AlphaFrame*>(nextFrame)->_alpha - _alpha;
}

void AlphaFrame::onApply(float percent) {
    if (!_node) return;
    // From 200 to 100 the distance is -100, so a percent of 0.25 gives 175.
    _node->setOpacity(timelineChannelByte(_alpha + _betweenAlpha * percent));
}

Frame* AlphaFrame::clone() {
    AlphaFrame* frame = AlphaFrame::create();
    frame->setAlpha(_alpha);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
