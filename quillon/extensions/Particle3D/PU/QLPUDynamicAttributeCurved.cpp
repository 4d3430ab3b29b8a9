#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"

#include <algorithm>
#include <new>

NS_QL_BEGIN

float PUDynamicAttributeCurved::getValue(float x) {
    switch (_interpolationType) {
    case IT_LINEAR: {
        if (_controlPoints.empty()) return 0;
        // The segment starts at the point before the first one with a greater x.
        auto it2 = std::find_if(_controlPoints.begin(), _controlPoints.end(),
                                [x](const Vec2& p) { return p.x > x; });
        auto it1 = it2;
        if (it2 == _controlPoints.end()) {
            it1 = _controlPoints.end() - 1;
        } else if (it2 != _controlPoints.begin()) {
            it1 = it2 - 1;
        }
        if (it1 + 1 == _controlPoints.end()) return it1->y;
        const Vec2& p1 = *it1;
        const Vec2& p2 = *(it1 + 1);
        // Two points at the same x would divide by zero: the segment is a step, take its end.
        if (p2.x == p1.x) return p2.y;
        return p1.y + ((p2.y - p1.y) * (x - p1.x)) / (p2.x - p1.x);
    }
    case IT_SPLINE: {
        if (_spline.getNumPoints() < 1) return 0;
        float fraction = x / _range;
        if (!(fraction < 1.0f)) fraction = 1.0f;  // also when x / range is not a number
        return _spline.interpolate(fraction).y;
    }
    default:
        return 0;
    }
}

void PUDynamicAttributeCurved::addControlPoint(float x, float y) { _controlPoints.emplace_back(x, y); }

void PUDynamicAttributeCurved::processControlPoints() {
    if (_controlPoints.empty()) return;
    std::sort(_controlPoints.begin(), _controlPoints.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    _range = _controlPoints.back().x - _controlPoints.front().x;
    if (_interpolationType == IT_SPLINE) {
        _spline.clear();
        for (const Vec2& p : _controlPoints) _spline.addPoint(Vec3(p.x, p.y, 0));
    }
}

void PUDynamicAttributeCurved::copyAttributesTo(PUDynamicAttribute* dynamicAttribute) {
    if (!dynamicAttribute || dynamicAttribute->getType() != DAT_CURVED) return;
    auto* target = static_cast<PUDynamicAttributeCurved*>(dynamicAttribute);
    // A copy onto itself would append the points it is reading.
    if (target == this) return;
    target->_interpolationType = _interpolationType;
    target->_spline = _spline;
    target->_range = _range;
    target->_controlPoints.insert(target->_controlPoints.end(), _controlPoints.begin(), _controlPoints.end());
    target->processControlPoints();
}

size_t PUDynamicAttributeCurved::heldBytes() const {
    // the points, and in spline mode the spline's points and tangents made of them
    const size_t spline = _interpolationType == IT_SPLINE ? 2 * sizeof(Vec3) : 0;
    return _controlPoints.size() * (sizeof(Vec2) + spline);
}

PUDynamicAttributeCurved* PUDynamicAttributeCurved::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeCurved();
    if (copy) copyAttributesTo(copy);
    return copy;
}

NS_QL_END
