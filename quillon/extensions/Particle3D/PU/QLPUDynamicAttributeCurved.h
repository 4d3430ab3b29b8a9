#pragma once
// quillon::PUDynamicAttributeCurved: a curve through control points, linear or spline.
// Add the points, then call processControlPoints once before the first evaluation.
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUSimpleSpline.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class PUDynamicAttributeCurved : public PUDynamicAttribute {
public:
    enum InterpolationType { IT_LINEAR = 0, IT_SPLINE = 1 };

    PUDynamicAttributeCurved() : PUDynamicAttribute(DAT_CURVED) {}

    float getValue(float x = 0) override;
    void copyAttributesTo(PUDynamicAttribute* dynamicAttribute) override;
    PUDynamicAttributeCurved* clone() override;
    size_t heldBytes() const override;
    virtual void addControlPoint(float x, float y);

    // Sorts the points by x and prepares the range and (in spline mode) the spline.
    void processControlPoints();
    void setInterpolationType(int interpolationType) { _interpolationType = interpolationType; }
    int getInterpolationType() const { return _interpolationType; }
    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }

protected:
    float _range = 0;
    PUSimpleSpline _spline;
    int _interpolationType = IT_LINEAR;
    std::vector<Vec2> _controlPoints;
};

NS_QL_END
