#pragma once
// Easing curves: pure functions from a normalised time to an eased progress, and the dispatcher
// that picks one by its stored tween type number (-1 custom, 0 linear, 1..30 in/out/in-out
// triples of sine, quad, cubic, quart, quint, expo, circ, elastic, back and bounce).
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace tweenfunc {

enum TweenType {
    CUSTOM_EASING = -1,
    Linear,
    Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
    Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
    Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
    Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
    Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
    Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
    Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn, Back_EaseOut, Back_EaseInOut,
    Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000
};

// Unknown types fall back to sineEaseInOut; easingParams may be null.
float tweenTo(float time, int type, const float* easingParams);
// The same for a parameter list of known length, as data files give them: no list is no
// parameters, and a list shorter than the eight values a curve reads is completed from the
// straight line's control points, so nothing past it is read.
float tweenTo(float time, int type, const float* easingParams, int count);

float linear(float time);
float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);
float quadEaseIn(float time);
float quadEaseOut(float time);
float quadEaseInOut(float time);
float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);
float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);
float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);
float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);
float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);
// A period of 0 would divide by zero: the in and out curves then use the default 0.3, the
// in-out curve 0.3 x 1.5.
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);
float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);
float bounceProfile(float time);
float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);
float customEase(float time, const float* easingParams);

float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);
float quadraticIn(float time);
float quadraticOut(float time);
float quadraticInOut(float time);
float cubicBezier(float a, float b, float c, float d, float t);

}  // namespace tweenfunc

NS_QL_END
