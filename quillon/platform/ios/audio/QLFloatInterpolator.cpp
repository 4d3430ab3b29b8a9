/*
 * Turns the time fraction into a curve fraction, then scales that between the two ends.
 */
#include "quillon/platform/ios/audio/QLFloatInterpolator.h"

#include <cmath>

namespace quillchime {

float QCFloatInterpolator::interpolate(float t) const {
    // Written as a negation so that NaN also gives the end value.
    if (!(t < 1.0f)) return _end;
    float f;
    switch (_type) {
        case linear:
            f = t;
            break;
        case sCurve: {
            float tt = t * t;
            f = static_cast<float>(tt * (3.0 - 2.0 * static_cast<double>(t)));
            break;
        }
        case exponential:
            // Rising values start slowly and falling ones quickly: at t = 0.5 the fractions are
            // about 0.030 and 0.969.
            if (_end > _start)
                f = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
            else
                f = 1.0f - std::pow(2.0f, -10.0f * t);
            break;
        default:
            return 0.0f;
    }
    return _start + (_end - _start) * f;
}

}  // namespace quillchime
