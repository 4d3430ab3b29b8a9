#pragma once
// quillon::PUSimpleSpline: a Catmull-Rom curve through an ordered list of points (Hermite basis,
// tangents derived from the neighbours), sampled per segment or over the whole curve.
#include <cstdint>
#include <vector>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUSimpleSpline {
public:
    PUSimpleSpline();

    // Appends the point and recomputes every tangent.
    void addPoint(const Vec3& p);
    // Contract: index < getNumPoints().
    const Vec3& getPoint(unsigned short index) const;
    // The count modulo 65,536: callers keep a spline below that size.
    unsigned short getNumPoints() const;
    void clear();
    // The point at parameter t of the segment that starts at fromIndex (contract: in range).
    Vec3 interpolate(unsigned int fromIndex, float t) const;
    // The point at fraction t of the whole curve; every segment gets an equal share of t.
    Vec3 interpolate(float t) const;
    void recalcTangents();

protected:
    bool _autoCalc = true;
    std::vector<Vec3> _points;
    std::vector<Vec3> _tangents;
    Mat4 _coeffs;
};

NS_QL_END
