#include "quillon/base/QLTouch.h"

NS_QL_BEGIN

void Touch::setTouchInfo(int id, float x, float y) { setTouchInfo(id, x, y, 0.0f, 0.0f); }

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce) {
    _id = id;
    _prevPoint = _point;
    _point.x = x;
    _point.y = y;
    _curForce = force;
    _maxForce = maxForce;
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
        _prevPoint = _point;
    }
}

NS_QL_END
