#pragma once
// quillon::PUDynamicAttributeHelper: evaluates an attribute, or gives a default when none is set.
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"

NS_QL_BEGIN

class PUDynamicAttributeHelper {
public:
    float calculate(PUDynamicAttribute* dyn, float x, float defaultValue = 0.0f) {
        return dyn ? dyn->getValue(x) : defaultValue;
    }
};

NS_QL_END
