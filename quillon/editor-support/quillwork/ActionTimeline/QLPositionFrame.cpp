/*
 * Places a node at this key frame's position on entry, then slides it towards the next key frame
 * as percent grows. onEnter has to run first, because onApply works only from the differences it
 * stores.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLPositionFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

PositionFrame* PositionFrame::create() {
    return quillon::createAutoreleased<PositionFrame>();
}

PositionFrame::PositionFrame() = default;

void PositionFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setPosition(_position);
    if (_tween) {
        auto* next = static_cast<PositionFrame*>(nextFrame);
        _betweenX = next->_position.x - _position.x;
        _betweenY = next->_position.y - _position.y;
    }
}

void PositionFrame::onApply(float percent) {
    if (!_node || (_betweenX == 0 && _betweenY == 0)) return;
    // From x 10 to x 30, percent 0.25 gives 10 + 0.25 * 20 = 15.
    _node->setPosition(quillon::Vec2(_position.x + percent * _betweenX, _position.y + percent * _betweenY));
}

Frame* PositionFrame::clone() {
    PositionFrame* frame = PositionFrame::create();
    frame->setPosition(_position);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
