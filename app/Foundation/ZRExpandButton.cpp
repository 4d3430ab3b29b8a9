/*
 * Tests touches against the grown bounds, counting the left and top edges but not the right and
 * bottom ones.
 */
#include "app/Foundation/ZRExpandButton.h"

bool ZRExpandButton::pointInside(phone::Point p, const phone::Event*) const {
    phone::Rect r = bounds();
    const double m = expandMargin_;
    return p.x >= r.minX() - m && p.x < r.maxX() + m && p.y >= r.minY() - m && p.y < r.maxY() + m;
}
