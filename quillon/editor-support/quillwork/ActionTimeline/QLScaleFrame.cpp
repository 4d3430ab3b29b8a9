/*
 * Scales a node on entry and keeps the gap to the next key frame's scale, which onApply adds back
 * in proportion to percent. X and Y are blended separately, so they may change by different
 * amounts.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLScaleFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

ScaleFrame* ScaleFrame::create() {
    return quillon::createAutoreleased<ScaleFrame>();
}

ScaleFrame::ScaleFrame() = default;

void ScaleFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    if (_tween) {
        auto* next = static_cast<ScaleFrame*>(nextFrame);
        _betweenScaleX = next->_scaleX - _scaleX;
        _betweenScaleY = next->_scaleY - _scaleY;
    }
}

void ScaleFrame::onApply(float percent) {
    // With both gaps zero the scale set on entry still stands, so the setters are skipped.
    if (!_node || (_betweenScaleX == 0 && _betweenScaleY == 0)) return;
    _node->setScaleX(_scaleX + percent * _betweenScaleX);
    _node->setScaleY(_scaleY + percent * _betweenScaleY);
}

Frame* ScaleFrame::clone() {
    ScaleFrame* frame = ScaleFrame::create();
    frame->setScaleX(_scaleX);
    frame->setScaleY(_scaleY);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
