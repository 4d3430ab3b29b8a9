/*
 * Declares an affector that drives a particle's angle from two owned attributes, a start rotation
 * and a speed, and either keeps the speed given at emission or evaluates it anew on each update.
 */
#pragma once
// quillon::PUTextureRotator: spins the particles' rotation about the view axis (zRotation).
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"

NS_QL_BEGIN

class PUTextureRotator : public PUAffector {
public:
    static const bool DEFAULT_USE_OWN_SPEED;
    static const float DEFAULT_ROTATION_SPEED;
    static const float DEFAULT_ROTATION;

    static PUTextureRotator* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void initParticleForEmission(PUParticle3D* particle) override;
    void copyAttributesTo(PUAffector* affector) override;

    bool isUseOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    void setUseOwnRotationSpeed(bool useOwnRotationSpeed) { _useOwnRotationSpeed = useOwnRotationSpeed; }
    // Each setter takes ownership and releases the attribute it replaces.
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }
    // Null may be passed, as copyAttributesTo does for a missing attribute.
    void setRotationSpeed(PUDynamicAttribute* dynRotationSpeed);
    // The rotator keeps its ownership, so the caller must not release the result.
    PUDynamicAttribute* getRotation() const { return _dynRotation; }
    void setRotation(PUDynamicAttribute* dynRotation);

    PUTextureRotator();
    ~PUTextureRotator() override;

protected:
    float calculateRotation();
    float calculateRotationSpeed(PUParticle3D* particle);

    bool _useOwnRotationSpeed = false;
    // Holds speed times deltaTime for the particle last updated, in radians: 10 at 0.02 seconds
    // gives 0.2.
    float _scaledRotationSpeed = 0.0f;
    float _twoPiRad = 6.2831855f;
    PUDynamicAttribute* _dynRotation = nullptr;
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

NS_QL_END
