/*
 * Gives back one stored number and copies it only into another fixed attribute. clone() goes
 * through copyAttributesTo, so a new field needs copying in that one place.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"

#include <new>

NS_QL_BEGIN

float PUDynamicAttributeFixed::getValue(float /*x*/) { return _value; }

void PUDynamicAttributeFixed::copyAttributesTo(PUDynamicAttribute* dynamicAttribute) {
    if (!dynamicAttribute || dynamicAttribute->getType() != DAT_FIXED) return;
    static_cast<PUDynamicAttributeFixed*>(dynamicAttribute)->_value = _value;
}

PUDynamicAttributeFixed* PUDynamicAttributeFixed::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeFixed();
    if (copy) copyAttributesTo(copy);
    return copy;
}

NS_QL_END
