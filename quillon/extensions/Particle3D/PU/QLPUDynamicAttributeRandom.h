/*
 * Keeps the two bounds that getValue draws between; both start at 0.
 */
#pragma once
// quillon::PUDynamicAttributeRandom: a fresh draw from [min, max] at every evaluation.
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"

NS_QL_BEGIN

class PUDynamicAttributeRandom : public PUDynamicAttribute {
public:
    PUDynamicAttributeRandom() : PUDynamicAttribute(DAT_RANDOM) {}

    float getValue(float x = 0) override;
    void copyAttributesTo(PUDynamicAttribute* dynamicAttribute) override;
    PUDynamicAttributeRandom* clone() override;

    // Bounds are stored as given, neither ordered nor compared, so keeping min at or below max is
    // up to whoever sets them.
    void setMin(float min) { _min = min; }
    float getMin() const { return _min; }
    void setMax(float max) { _max = max; }
    float getMax() const { return _max; }
    void setMinMax(float min, float max) { _min = min; _max = max; }

protected:
    float _min = 0;
    float _max = 0;
};

NS_QL_END
