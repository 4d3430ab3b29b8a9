/*
 * Declares an affector that owns four dynamic attributes, one each for width, height and depth and
 * one for all three, with a flag beside each that records its setter's call. The update receives
 * one particle and the elapsed time, and calculateScale turns one attribute into a number for that
 * particle. Attributes and flags live in the instance, so one affector gives the same settings to
 * the particles it updates.
 */
#pragma once
// quillon::PUScaleAffector: grows or shrinks the particles' width, height and depth, per axis or
// all together.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"

NS_QL_BEGIN

class PUScaleAffector : public PUAffector {
public:
    static const float DEFAULT_X_SCALE;
    static const float DEFAULT_Y_SCALE;
    static const float DEFAULT_Z_SCALE;
    static const float DEFAULT_XYZ_SCALE;

    static PUScaleAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Each setter takes ownership, releases the attribute it replaces and marks its axis.
    PUDynamicAttribute* getDynScaleX() const { return _dynScaleX; }
    void setDynScaleX(PUDynamicAttribute* dynScaleX);
    PUDynamicAttribute* getDynScaleY() const { return _dynScaleY; }
    void setDynScaleY(PUDynamicAttribute* dynScaleY);
    PUDynamicAttribute* getDynScaleZ() const { return _dynScaleZ; }
    void setDynScaleZ(PUDynamicAttribute* dynScaleZ);
    PUDynamicAttribute* getDynScaleXYZ() const { return _dynScaleXYZ; }
    void setDynScaleXYZ(PUDynamicAttribute* dynScaleXYZ);
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }

    PUScaleAffector();
    ~PUScaleAffector() override;

protected:
    // The attribute is a parameter, so one routine can serve all four of them.
    float calculateScale(PUDynamicAttribute* dynScale, PUParticle3D* particle);

    // Raw owning pointers: a setter keeps the reference it is given, so one attribute handed to
    // two affectors needs a reference for each.
    PUDynamicAttribute* _dynScaleX = nullptr;
    PUDynamicAttribute* _dynScaleY = nullptr;
    PUDynamicAttribute* _dynScaleZ = nullptr;
    PUDynamicAttribute* _dynScaleXYZ = nullptr;
    bool _dynScaleXSet = false;
    bool _dynScaleYSet = false;
    bool _dynScaleZSet = false;
    bool _dynScaleXYZSet = false;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
    bool _sinceStartSystem = false;
};

NS_QL_END
