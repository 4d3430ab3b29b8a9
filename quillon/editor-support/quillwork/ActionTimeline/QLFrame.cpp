#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

#include <algorithm>
#include <array>

#include "quillon/2d/QLTweenFunction.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

namespace quillwork::timeline {

void Frame::setEasingParams(const std::vector<float>& easingParams) {
    _easingParams = easingParams;
}

void Frame::apply(float percent) {
    if (!_tween) return;
    if (_tweenType != quillon::tweenfunc::Linear && _tweenType != quillon::tweenfunc::TWEEN_EASING_MAX) {
        percent = tweenPercent(percent);
    }
    onApply(percent);
}

float Frame::tweenPercent(float percent) {
    if (_easingParams.empty()) return quillon::tweenfunc::tweenTo(percent, _tweenType, nullptr);
    // The curves read up to eight values (the custom curve's four control points as x, y pairs);
    // a shorter list is completed from the straight line's points so nothing is read past it.
    std::array<float, 8> params{0.0f, 0.0f, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3, 1.0f, 1.0f};
    std::copy_n(_easingParams.begin(), std::min<size_t>(_easingParams.size(), params.size()), params.begin());
    return quillon::tweenfunc::tweenTo(percent, _tweenType, params.data());
}

void Frame::emitEvent() {
    if (_timeline && _timeline->getActionTimeline()) {
        _timeline->getActionTimeline()->emitFrameEvent(this);
    }
}

void Frame::cloneProperty(Frame* frame) {
    _frameIndex = frame->getFrameIndex();
    _tween = frame->isTween();
    _tweenType = frame->getTweenType();
    _easingParams = frame->getEasingParams();
}

}  // namespace quillwork::timeline
