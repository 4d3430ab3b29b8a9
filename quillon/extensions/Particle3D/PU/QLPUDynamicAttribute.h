#pragma once
// quillon::PUDynamicAttribute: a float that varies with one input (a system's time since start or
// a particle's time fraction). The kinds: fixed, random, curved and oscillate.
//
// Ownership: an attribute is born with one reference and is not autoreleased; clone() gives a new
// one the caller owns. Components own the attributes they hold.
#include <cstddef>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class PUDynamicAttribute : public Ref {
public:
    enum DynamicAttributeType {
        DAT_FIXED = 0,
        DAT_RANDOM = 1,
        DAT_CURVED = 2,
        DAT_OSCILLATE = 3,
    };

    ~PUDynamicAttribute() override = default;

    virtual float getValue(float x = 0) = 0;
    // Gives the target this attribute's settings when it is of the same kind; otherwise nothing.
    virtual void copyAttributesTo(PUDynamicAttribute* dynamicAttribute) = 0;
    virtual PUDynamicAttribute* clone() = 0;
    // What the attribute holds besides itself that grows with its script (a curve's points), in
    // bytes: each copy of what carries it holds as much again.
    virtual size_t heldBytes() const { return 0; }

    int getType() const { return _type; }

protected:
    explicit PUDynamicAttribute(int type) : _type(type) {}

    int _type;
};

NS_QL_END
