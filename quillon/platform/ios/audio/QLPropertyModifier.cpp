/*
 * Turns an elapsed fraction into property writes through the subclass hooks, keeping both end
 * points here and in the interpolator.
 */
#include "quillon/platform/ios/audio/QLPropertyModifier.h"

namespace quillchime {

QCPropertyModifier::QCPropertyModifier(int interpolationType, float startVal, float endVal)
    : _interpolator(interpolationType, startVal, endVal), _startValue(startVal), _endValue(endVal) {}

void QCPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(_interpolator.interpolate(t));
        return;
    }
    // Written directly, not interpolated, so an overshoot such as 1.02 still ends exactly there.
    _setTargetProperty(_endValue);
    if (_stopTargetWhenComplete) _stopTarget();
}

void QCPropertyModifier::setStartValue(float v) {
    _startValue = v;
    _interpolator.setStart(v);
}

void QCPropertyModifier::setEndValue(float v) {
    _endValue = v;
    _interpolator.setEnd(v);
}

}  // namespace quillchime
