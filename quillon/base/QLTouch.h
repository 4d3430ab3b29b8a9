#pragma once
// quillon::Touch: one platform touch from its begin to its end, in the GL view's coordinates.
#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    // Raw points as the GL view gave them (the converting getters live with the Director).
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
