#include "quillon/2d/QLTweenFunction.h"

#include <algorithm>
#include <cmath>

NS_QL_BEGIN

namespace tweenfunc {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultPeriod = 0.3f;
}  // namespace

float tweenTo(float time, int type, const float* easingParams, int count) {
    if (easingParams == nullptr || count <= 0) return tweenTo(time, type, nullptr);
    float params[8] = {0.0f, 0.0f, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3, 1.0f, 1.0f};
    std::copy_n(easingParams, std::min(count, 8), params);
    return tweenTo(time, type, params);
}

float tweenTo(float time, int type, const float* easingParams) {
    switch (type) {
        case CUSTOM_EASING: return customEase(time, easingParams);
        case Linear: return linear(time);
        case Sine_EaseIn: return sineEaseIn(time);
        case Sine_EaseOut: return sineEaseOut(time);
        case Sine_EaseInOut: return sineEaseInOut(time);
        case Quad_EaseIn: return quadEaseIn(time);
        case Quad_EaseOut: return quadEaseOut(time);
        case Quad_EaseInOut: return quadEaseInOut(time);
        case Cubic_EaseIn: return cubicEaseIn(time);
        case Cubic_EaseOut: return cubicEaseOut(time);
        case Cubic_EaseInOut: return cubicEaseInOut(time);
        case Quart_EaseIn: return quartEaseIn(time);
        case Quart_EaseOut: return quartEaseOut(time);
        case Quart_EaseInOut: return quartEaseInOut(time);
        case Quint_EaseIn: return quintEaseIn(time);
        case Quint_EaseOut: return quintEaseOut(time);
        case Quint_EaseInOut: return quintEaseInOut(time);
        case Expo_EaseIn: return expoEaseIn(time);
        case Expo_EaseOut: return expoEaseOut(time);
        case Expo_EaseInOut: return expoEaseInOut(time);
        case Circ_EaseIn: return circEaseIn(time);
        case Circ_EaseOut: return circEaseOut(time);
        case Circ_EaseInOut: return circEaseInOut(time);
        case Elastic_EaseIn: return elasticEaseIn(time, easingParams ? easingParams[0] : kDefaultPeriod);
        case Elastic_EaseOut: return elasticEaseOut(time, easingParams ? easingParams[0] : kDefaultPeriod);
        case Elastic_EaseInOut: return elasticEaseInOut(time, easingParams ? easingParams[0] : kDefaultPeriod);
        case Back_EaseIn: return backEaseIn(time);
        case Back_EaseOut: return backEaseOut(time);
        case Back_EaseInOut: return backEaseInOut(time);
        case Bounce_EaseIn: return bounceEaseIn(time);
        case Bounce_EaseOut: return bounceEaseOut(time);
        case Bounce_EaseInOut: return bounceEaseInOut(time);
        default: return sineEaseInOut(time);
    }
}

float linear(float time) { return time; }

float sineEaseIn(float time) { return -1 * cosf(time * kHalfPi) + 1; }
float sineEaseOut(float time) { return sinf(time * kHalfPi); }
float sineEaseInOut(float time) { return -0.5f * (cosf(kPi * time) - 1); }

float quadEaseIn(float time) { return time * time; }
float quadEaseOut(float time) { return -1 * time * (time - 2); }
float quadEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return 0.5f * time * time;
    --time;
    return -0.5f * (time * (time - 2) - 1);
}

float cubicEaseIn(float time) { return time * time * time; }
float cubicEaseOut(float time) {
    time -= 1;
    return time * time * time + 1;
}
float cubicEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return 0.5f * time * time * time;
    time -= 2;
    return 0.5f * (time * time * time + 2);
}

float quartEaseIn(float time) { return time * time * time * time; }
float quartEaseOut(float time) {
    time -= 1;
    return -(time * time * time * time - 1);
}
float quartEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return 0.5f * time * time * time * time;
    time -= 2;
    return -0.5f * (time * time * time * time - 2);
}

float quintEaseIn(float time) { return time * time * time * time * time; }
float quintEaseOut(float time) {
    time -= 1;
    return time * time * time * time * time + 1;
}
float quintEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return 0.5f * time * time * time * time * time;
    time -= 2;
    return 0.5f * (time * time * time * time * time + 2);
}

float expoEaseIn(float time) { return time == 0 ? 0 : powf(2, 10 * (time / 1 - 1)) - 1 * 0.001f; }
float expoEaseOut(float time) { return time == 1 ? 1 : (-powf(2, -10 * time / 1) + 1); }
float expoEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return 0.5f * powf(2, 10 * (time - 1));
    return 0.5f * (-powf(2, -10 * (time - 1)) + 2);
}

float circEaseIn(float time) { return static_cast<float>(-1 * (std::sqrt(static_cast<double>(1 - time * time)) - 1)); }
float circEaseOut(float time) {
    time = time - 1;
    return static_cast<float>(std::sqrt(static_cast<double>(1 - time * time)));
}
float circEaseInOut(float time) {
    time = time * 2;
    if (time < 1) return static_cast<float>(-0.5 * (std::sqrt(static_cast<double>(1 - time * time)) - 1));
    time -= 2;
    return static_cast<float>(0.5 * (std::sqrt(static_cast<double>(1 - time * time)) + 1));
}

float elasticEaseIn(float time, float period) {
    if (period == 0) period = kDefaultPeriod;
    if (time == 0 || time == 1) return time;
    const float s = period / 4;
    time = time - 1;
    return -powf(2, 10 * time) * sinf((time - s) * kPi * 2 / period);
}

float elasticEaseOut(float time, float period) {
    if (period == 0) period = kDefaultPeriod;
    if (time == 0 || time == 1) return time;
    const float s = period / 4;
    return powf(2, -10 * time) * sinf((time - s) * kPi * 2 / period) + 1;
}

float elasticEaseInOut(float time, float period) {
    if (time == 0 || time == 1) return time;
    time = time * 2;
    if (period == 0) period = kDefaultPeriod * 1.5f;
    const float s = period / 4;
    time = time - 1;
    if (time < 0) return -0.5f * powf(2, 10 * time) * sinf((time - s) * kPi * 2 / period);
    return powf(2, -10 * time) * sinf((time - s) * kPi * 2 / period) * 0.5f + 1;
}

float backEaseIn(float time) {
    const float overshoot = 1.70158f;
    return time * time * ((overshoot + 1) * time - overshoot);
}
float backEaseOut(float time) {
    const float overshoot = 1.70158f;
    time = time - 1;
    return time * time * ((overshoot + 1) * time + overshoot) + 1;
}
float backEaseInOut(float time) {
    const float overshoot = 1.70158f * 1.525f;
    time = time * 2;
    if (time < 1) return (time * time * ((overshoot + 1) * time - overshoot)) / 2;
    time = time - 2;
    return (time * time * ((overshoot + 1) * time + overshoot)) / 2 + 1;
}

float bounceProfile(float time) {
    if (time < 1 / 2.75) return 7.5625f * time * time;
    if (time < 2 / 2.75) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < 2.5 / 2.75) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

float bounceEaseIn(float time) { return 1 - bounceProfile(1 - time); }
float bounceEaseOut(float time) { return bounceProfile(time); }
float bounceEaseInOut(float time) {
    if (time < 0.5f) {
        time = time * 2;
        return (1 - bounceProfile(1 - time)) * 0.5f;
    }
    return bounceProfile(time * 2 - 1) * 0.5f + 0.5f;
}

float customEase(float time, const float* easingParams) {
    if (easingParams == nullptr) return time;
    const float tt = 1 - time;
    return easingParams[1] * tt * tt * tt + 3 * easingParams[3] * time * tt * tt +
           3 * easingParams[5] * time * time * tt + easingParams[7] * time * time * time;
}

float easeIn(float time, float rate) { return powf(time, rate); }
float easeOut(float time, float rate) { return powf(time, 1 / rate); }
float easeInOut(float time, float rate) {
    time *= 2;
    if (time < 1) return 0.5f * powf(time, rate);
    return 1.0f - 0.5f * powf(2 - time, rate);
}

float quadraticIn(float time) { return powf(time, 2); }
float quadraticOut(float time) { return -time * (time - 2); }
float quadraticInOut(float time) {
    float resultTime = time;
    time = time * 2;
    if (time < 1) {
        resultTime = time * time * 0.5f;
    } else {
        --time;
        resultTime = -0.5f * (time * (time - 2) - 1);
    }
    return resultTime;
}

float cubicBezier(float a, float b, float c, float d, float t) {
    return powf(1 - t, 3) * a + 3 * t * powf(1 - t, 2) * b + 3 * powf(t, 2) * (1 - t) * c + powf(t, 3) * d;
}

}  // namespace tweenfunc

NS_QL_END
