/*
 * Samples values between keys stored in two flat arrays, where the components of key i start at i
 * x componentSize. evaluate clamps times outside the keys to the first or last value, finds the
 * enclosing pair with findKeyIndex and mixes the two by the chosen type. create refuses an empty
 * key list, which is what lets the other methods read the first and last key unchecked.
 */
#pragma once
// quillon::AnimationCurve<N>: a keyed curve of N floats per key (3: translation or scale,
// 4: a rotation quaternion x, y, z, w), sampled at a time by linear, nearest-key or quaternion
// interpolation. Key times ascend strictly; they are fractions of the animation.
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "quillon/base/QLCreate.h"
#include "quillon/math/QLQuaternion.h"

NS_QL_BEGIN

enum class CurveEvaluateType { LINEAR = 0, NEAREST = 1, QUATERNION_SLERP = 2, USER_FUNCTION = 3 };

template <int componentSize>
class AnimationCurve : public Ref {
public:
    // Copies count key times and count x componentSize values; null for no keys.
    static AnimationCurve* create(const float* keytime, const float* value, int count);
    void evaluate(float time, float* dst, CurveEvaluateType type) const;
    void setEvaluateFunction(std::function<void(float time, float* dst)> fun) { _evaluateFunction = std::move(fun); }

    float getStartTime() const { return _keyTimes.front(); }
    float getEndTime() const { return _keyTimes.back(); }
    int getCount() const { return _count; }
    // The interval [keytime[i], keytime[i + 1]] holding a time strictly inside the curve.
    int findKeyIndex(float time) const;

protected:
    friend struct CreateAccess;
    AnimationCurve() = default;

    std::vector<float> _values;
    std::vector<float> _keyTimes;
    int _count = 0;
    int _componentBytes = componentSize * 4;
    std::function<void(float, float*)> _evaluateFunction;
};

template <int componentSize>
AnimationCurve<componentSize>* AnimationCurve<componentSize>::create(const float* keytime, const float* value,
                                                                     int count) {
    if (count < 1) return nullptr;
    return createAutoreleased<AnimationCurve>([&](AnimationCurve* curve) {
        curve->_keyTimes.assign(keytime, keytime + count);
        curve->_values.assign(value, value + count * componentSize);
        curve->_count = count;
        return true;
    });
}

template <int componentSize>
void AnimationCurve<componentSize>::evaluate(float time, float* dst, CurveEvaluateType type) const {
    // The end cases come first, so findKeyIndex gets only times strictly between the first and
    // last key. A user function is not called for these end cases either.
    if (_count == 1 || time <= _keyTimes[0]) {
        std::memcpy(dst, &_values[0], _componentBytes);
        return;
    }
    if (time >= _keyTimes[_count - 1]) {
        std::memcpy(dst, &_values[(_count - 1) * componentSize], _componentBytes);
        return;
    }
    const int index = findKeyIndex(time);
    if (index < 0) return;
    // Times ascend strictly, so the divisor is above 0. For keys at 0, 0.25, 0.5 and 1, time 0.6
    // gives index 2 and t = 0.1 / 0.5 = 0.2.
    const float t = (time - _keyTimes[index]) / (_keyTimes[index + 1] - _keyTimes[index]);
    const float* from = &_values[index * componentSize];
    const float* to = from + componentSize;
    switch (type) {
    case CurveEvaluateType::LINEAR:
        for (int i = 0; i < componentSize; ++i) dst[i] = from[i] + (to[i] - from[i]) * t;
        break;
    case CurveEvaluateType::NEAREST:
        // An exact midpoint takes the earlier key.
        std::memcpy(dst, t > 0.5f ? to : from, _componentBytes);
        break;
    case CurveEvaluateType::QUATERNION_SLERP:
        // Only four-component curves can be read as quaternions; for other sizes dst keeps what it
        // held.
        if (componentSize == 4) {
            Quaternion quat;
            Quaternion::slerp(Quaternion(from), Quaternion(to), t, &quat);
            dst[0] = quat.x;
            dst[1] = quat.y;
            dst[2] = quat.z;
            dst[3] = quat.w;
        }
        break;
    case CurveEvaluateType::USER_FUNCTION:
        // The function gets the curve time, not the fraction t between the two keys.
        if (_evaluateFunction) _evaluateFunction(time, dst);
        break;
    }
}

template <int componentSize>
int AnimationCurve<componentSize>::findKeyIndex(float time) const {
    int low = 0, high = _count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        // Both ends count as inside, so a time on a shared key may match either interval; both
        // lead to that key's value, with t = 1 in one and t = 0 in the other. The first test keeps
        // middle + 1 within the array.
        if (middle + 1 < _count && time >= _keyTimes[middle] && time <= _keyTimes[middle + 1]) return middle;
        if (time < _keyTimes[middle]) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

NS_QL_END
