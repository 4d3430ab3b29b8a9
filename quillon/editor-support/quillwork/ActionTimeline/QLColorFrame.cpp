/*
 * Tints a node in two stages: entering a key sets its colour and stores the distance to the next
 * key, then each apply sets a blend of the two.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLColorFrame.h"

#include <algorithm>

#include "quillon/editor-support/quillwork/ActionTimeline/QLTimelineChannel.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

ColorFrame* ColorFrame::create() {
    return quillon::createAutoreleased<ColorFrame>();
}

ColorFrame::ColorFrame() = default;

void ColorFrame::onEnter(Frame* nextFrame, int) {
    if (!_node) return;
    _node->setColor(_color);
    if (_tween) {
        // The cast is unchecked, so with tween on the next frame must be a non-null ColorFrame.
        auto* next = static_cast<ColorFrame*>(nextFrame);
        _betweenRed = next->_color.r - _color.r;
        _betweenGreen = next->_color.g - _color.g;
        _betweenBlue = next->_color.b - _color.b;
    }
}

void ColorFrame::onApply(float percent) {
    // The last key is its own next frame, so its differences are zero and the colour from onEnter
    // stays.
    if (!_node || (_betweenRed == 0 && _betweenGreen == 0 && _betweenBlue == 0)) return;
    quillon::Color3B color;
    // From red 200 to 100 the difference is -100; at 0.25 this passes 175.
    color.r = timelineChannelByte(_color.r + _betweenRed * percent);
    color.g = timelineChannelByte(_color.g + _betweenGreen * percent);
    color.b = timelineChannelByte(_color.b + _betweenBlue * percent);
    _node->setColor(color);
}

Frame* ColorFrame::clone() {
    ColorFrame* frame = ColorFrame::create();
    frame->setColor(_color);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
