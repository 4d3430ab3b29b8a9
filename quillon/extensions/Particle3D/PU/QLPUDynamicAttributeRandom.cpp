/*
 * Ignores the input and draws between two stored bounds, so asking twice at the same x can give
 * two results.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"

#include <new>

#include "quillon/base/QLRandom.h"

NS_QL_BEGIN

float PUDynamicAttributeRandom::getValue(float /*x*/) { return random(_min, _max); }

void PUDynamicAttributeRandom::copyAttributesTo(PUDynamicAttribute* dynamicAttribute) {
    if (!dynamicAttribute || dynamicAttribute->getType() != DAT_RANDOM) return;
    auto* target = static_cast<PUDynamicAttributeRandom*>(dynamicAttribute);
    target->_min = _min;
    target->_max = _max;
}

// The copy takes the bounds, not a drawn number. Null comes back when the allocation fails.
PUDynamicAttributeRandom* PUDynamicAttributeRandom::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeRandom();
    if (copy) copyAttributesTo(copy);
    return copy;
}

NS_QL_END
