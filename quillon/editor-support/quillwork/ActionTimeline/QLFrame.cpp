/*
 * Carries the steps shared by key frames: apply turns raw progress into eased progress for the
 * subclass's onApply, and emitEvent passes the frame to the action that owns its timeline.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

#include "quillon/2d/QLTweenFunction.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

namespace quillwork::timeline {

void Frame::setEasingParams(const std::vector<float>& easingParams) {
    _easingParams = easingParams;
}

void Frame::apply(float percent) {
    if (!_tween) return;
    // Linear progress, and the end marker of the tween types, go through unchanged.
    if (_tweenType != quillon::tweenfunc::Linear && _tweenType != quillon::tweenfunc::TWEEN_EASING_MAX) {
        percent = tweenPercent(percent);
    }
    onApply(percent);
}

float Frame::tweenPercent(float percent) {
    return quillon::tweenfunc::tweenTo(percent, _tweenType, _easingParams.data(), static_cast<int>(_easingParams.size()));
}

void Frame::emitEvent() {
    if (_timeline && _timeline->getActionTimeline()) {
        _timeline->getActionTimeline()->emitFrameEvent(this);
    }
}

// Node and timeline are left out, so a clone belongs to neither until they are set.
void Frame::cloneProperty(Frame* frame) {
    _frameIndex = frame->getFrameIndex();
    _tween = frame->isTween();
    _tweenType = frame->getTweenType();
    _easingParams = frame->getEasingParams();
}

}  // namespace quillwork::timeline
