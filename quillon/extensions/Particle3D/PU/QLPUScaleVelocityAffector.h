/*
 * Declares an affector that owns one dynamic attribute and two switches, one for the time at which
 * the attribute is read and one for refusing a reversal.
 */
#pragma once
// quillon::PUScaleVelocityAffector: changes the particles' speed along their heading.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"

NS_QL_BEGIN

class PUScaleVelocityAffector : public PUAffector {
public:
    // An amount added over time, not a factor: 1.0 makes a moving particle faster by one unit of
    // speed per unit of deltaTime.
    static const float DEFAULT_VELOCITY_SCALE;

    static PUScaleVelocityAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    PUDynamicAttribute* getDynScaleVelocity() const { return _dynScaleVelocity; }
    // Takes ownership; the attribute held so far is released.
    void setDynScaleVelocity(PUDynamicAttribute* dynScaleVelocity);
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }
    bool isStopAtFlip() const { return _stopAtFlip; }
    void setStopAtFlip(bool stopAtFlip) { _stopAtFlip = stopAtFlip; }

    PUScaleVelocityAffector();
    ~PUScaleVelocityAffector() override;

protected:
    PUDynamicAttribute* _dynScaleVelocity = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
    // False reads the attribute at the particle's timeFraction; true reads it at the system's
    // elapsed time, if there is an owner system.
    bool _sinceStartSystem = false;
    bool _stopAtFlip = false;
};

NS_QL_END
