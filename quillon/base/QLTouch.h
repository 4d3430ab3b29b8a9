#pragma once
// quillon::Touch: one platform touch from its begin to its end, in the GL view's coordinates.
#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    // The points in GL space (origin bottom left, world units), converted by the Director's
    // convertToGL; what game and widget code reads. Contract: a GL view is installed.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // getLocation() - getPreviousLocation().
    Vec2 getDelta() const;
    // Raw points as the GL view gave them (design points, origin top left).
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    float getCurrentForce() const { return _curForce; }
    float getMaxForce() const { return _maxForce; }

    // Moves the point to the previous point and stores the new one (forces 0). The first call
    // also stores the start point and makes the previous point equal to the point.
    void setTouchInfo(int id, float x, float y);
    void setTouchInfo(int id, float x, float y, float force, float maxForce);

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    float _curForce = 0.0f;
    float _maxForce = 0.0f;
};

NS_QL_END
