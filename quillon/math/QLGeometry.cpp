/*
 * Defines the zero constants, the division of a size and the tolerance comparison that
 * Rect::equals also relies on.
 */
#include "quillon/math/QLGeometry.h"

#include <cmath>

NS_QL_BEGIN

const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

Size Size::operator/(float a) const {
    QLASSERT(a != 0, "QLSize division by 0.");
    return Size(width / a, height / a);
}

bool Size::equals(const Size& target) const {
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

NS_QL_END
