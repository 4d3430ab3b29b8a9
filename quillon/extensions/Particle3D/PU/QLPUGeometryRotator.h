/*
 * Keeps the rotator's settings together with working values that each update overwrites. A
 * particle's own axis and speed live in the particle, filled by initParticleForEmission(), so one
 * rotator can serve many particles.
 */
#pragma once
// quillon::PUGeometryRotator: spins the particles' 3D orientation about an axis (its own, or
// each particle's random one).
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"
#include "quillon/math/QLQuaternion.h"

NS_QL_BEGIN

class PUGeometryRotator : public PUAffector {
public:
    static const bool DEFAULT_USE_OWN;
    static const float DEFAULT_ROTATION_SPEED;
    static const Vec3 DEFAULT_ROTATION_AXIS;

    static PUGeometryRotator* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void initParticleForEmission(PUParticle3D* particle) override;
    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getRotationAxis() const { return _rotationAxis; }
    // Marks the axis as set whatever its value, so particles emitted afterwards no longer get a
    // random axis and orientation here.
    void setRotationAxis(const Vec3& rotationAxis);
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }
    // Takes ownership; the attribute held so far is released.
    void setRotationSpeed(PUDynamicAttribute* dynRotationSpeed);
    bool useOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    // Turn it on before emission: particles already alive were given no speed by this rotator.
    void setUseOwnRotationSpeed(bool useOwnRotationSpeed) { _useOwnRotationSpeed = useOwnRotationSpeed; }

    PUGeometryRotator();
    ~PUGeometryRotator() override;

protected:
    float calculateRotationSpeed(PUParticle3D* particle);

    float _scaledRotationSpeed = 0.0f;
    bool _useOwnRotationSpeed = false;
    // Owned; null after setRotationSpeed(nullptr).
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    Quaternion _q;
    Vec3 _rotationAxis;
    bool _rotationAxisSet = false;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

NS_QL_END
