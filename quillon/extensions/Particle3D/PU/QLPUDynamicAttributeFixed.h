/*
 * Puts a single number behind the attribute interface, so a constant can stand wherever a curve or
 * a random draw can; it is 0 until setValue is called.
 */
#pragma once
// quillon::PUDynamicAttributeFixed: the same value for every input.
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"

NS_QL_BEGIN

class PUDynamicAttributeFixed : public PUDynamicAttribute {
public:
    PUDynamicAttributeFixed() : PUDynamicAttribute(DAT_FIXED) {}

    float getValue(float x = 0) override;
    void copyAttributesTo(PUDynamicAttribute* dynamicAttribute) override;
    PUDynamicAttributeFixed* clone() override;
    virtual void setValue(float value) { _value = value; }

protected:
    float _value = 0;
};

NS_QL_END
