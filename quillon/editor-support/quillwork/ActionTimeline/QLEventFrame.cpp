#include "quillon/editor-support/quillwork/ActionTimeline/QLEventFrame.h"

#include "quillon/base/QLCreate.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

namespace quillwork::timeline {

EventFrame* EventFrame::create() {
    return quillon::createAutoreleased<EventFrame>();
}

bool EventFrame::init() {
    // Passed over in one long step, an event still fires.
    _enterWhenPassed = true;
    return true;
}

void EventFrame::setNode(quillon::Node* node) {
    Frame::setNode(node);
    _action = _timeline ? _timeline->getActionTimeline() : nullptr;
}

void EventFrame::onEnter(Frame*, int currentFrameIndex) {
    // The kept action is not retained: it is read only while it still owns the frame's timeline
    // (an action that goes clears its timelines' link), so a timeline that outlives its action
    // never reaches the freed one.
    if (!_action || !_timeline || _timeline->getActionTimeline() != _action) return;
    const auto index = static_cast<int>(_frameIndex);
    if (index < _action->getStartFrame() || index > _action->getEndFrame()) return;
    if (currentFrameIndex < index) return;
    emitEvent();
}

Frame* EventFrame::clone() {
    EventFrame* frame = EventFrame::create();
    frame->setEvent(_event);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
