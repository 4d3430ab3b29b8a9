/*
 * Stores a touch's points as the view gave them and converts them to GL space on each read.
 */
#include "quillon/base/QLTouch.h"

#include "quillon/base/QLDirector.h"

NS_QL_BEGIN

void Touch::setTouchInfo(int id, float x, float y) { setTouchInfo(id, x, y, 0.0f, 0.0f); }

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce) {
    _id = id;
    // Must come before _point is overwritten: after (10, 20) then (13, 24), the previous point is
    // (10, 20).
    _prevPoint = _point;
    _point.x = x;
    _point.y = y;
    _curForce = force;
    _maxForce = maxForce;
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
        // Replaces the default point copied above, so the first getDelta is zero.
        _prevPoint = _point;
    }
}

// Converted through the Director that exists; the Director asserts on a missing GL view.
Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(_point); }

Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }

Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }

Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

NS_QL_END
