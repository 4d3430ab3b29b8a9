#include "quillon/extensions/Particle3D/PU/QLPUSimpleSpline.h"

#include <limits>

NS_QL_BEGIN

PUSimpleSpline::PUSimpleSpline() {
    // The Hermite basis, column-major: times (t^3, t^2, t, 1) it gives h00, h01, h10, h11.
    static const float kHermite[16] = {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};
    _coeffs.set(kHermite);
}

void PUSimpleSpline::addPoint(const Vec3& p) {
    _points.push_back(p);
    if (_autoCalc) recalcTangents();
}

const Vec3& PUSimpleSpline::getPoint(unsigned short index) const {
    QLASSERT(index < _points.size(), "Point index is out of bounds!!");
    return _points[index];
}

unsigned short PUSimpleSpline::getNumPoints() const { return static_cast<unsigned short>(_points.size()); }

void PUSimpleSpline::clear() {
    _points.clear();
    _tangents.clear();
}

Vec3 PUSimpleSpline::interpolate(unsigned int fromIndex, float t) const {
    QLASSERT(fromIndex < _points.size(), "fromIndex out of bounds");
    if (fromIndex + 1 == _points.size()) return _points[fromIndex];
    if (t == 0.0f) return _points[fromIndex];
    if (t == 1.0f) return _points[fromIndex + 1];

    const float t2 = t * t;
    const float t3 = t2 * t;
    const Vec4 powers(t3, t2, t, 1);
    const Vec3& p1 = _points[fromIndex];
    const Vec3& p2 = _points[fromIndex + 1];
    const Vec3& t1 = _tangents[fromIndex];
    const Vec3& tn2 = _tangents[fromIndex + 1];
    Mat4 pt;
    const float columns[16] = {p1.x, p1.y, p1.z, 1, p2.x, p2.y, p2.z, 1,
                               t1.x, t1.y, t1.z, 1, tn2.x, tn2.y, tn2.z, 1};
    pt.set(columns);
    const Vec4 ret = pt * _coeffs * powers;
    return Vec3(ret.x, ret.y, ret.z);
}

Vec3 PUSimpleSpline::interpolate(float t) const {
    const float fSeg = t * static_cast<float>(_points.size() - 1);
    // Truncation toward zero; a negative parameter samples the first segment. A segment past
    // what an index holds (an empty spline's count wraps) is taken as the largest index, which
    // the segment's own check reports, rather than converted out of range.
    const unsigned int segIdx = !(fSeg > 0.0f) ? 0u
                                : fSeg < 4294967040.0f ? static_cast<unsigned int>(fSeg)
                                                       : std::numeric_limits<unsigned int>::max();
    const float local = fSeg - static_cast<float>(segIdx);
    return interpolate(segIdx, local);
}

void PUSimpleSpline::recalcTangents() {
    const size_t numPoints = _points.size();
    if (numPoints < 2) return;
    const bool isClosed = _points[0] == _points[numPoints - 1];
    _tangents.resize(numPoints);
    for (size_t i = 0; i < numPoints; ++i) {
        if (i == 0) {
            _tangents[i] = isClosed ? (_points[1] - _points[numPoints - 2]) * 0.5f : (_points[1] - _points[0]) * 0.5f;
        } else if (i == numPoints - 1) {
            _tangents[i] = isClosed ? _tangents[0] : (_points[i] - _points[i - 1]) * 0.5f;
        } else {
            _tangents[i] = (_points[i + 1] - _points[i - 1]) * 0.5f;
        }
    }
}

NS_QL_END
