/*
 * Declares the affector with its configured axis and speed and the rotation derived from them for
 * the current step. The configured values stay as set, while the derived rotation is rebuilt in
 * preUpdateAffector.
 */
#pragma once
// quillon::PUVortexAffector: turns particles (position, direction and orientation) about an axis
// through its derived position.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"
#include "quillon/math/QLQuaternion.h"

NS_QL_BEGIN

class PUVortexAffector : public PUAffector {
public:
    static const Vec3 DEFAULT_ROTATION_VECTOR;
    static const float DEFAULT_ROTATION_SPEED;

    static PUVortexAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getRotationVector() const { return _rotationVector; }
    void setRotationVector(const Vec3& rotationVector) { _rotationVector = rotationVector; }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }
    // Takes ownership; the attribute held so far is released.
    void setRotationSpeed(PUDynamicAttribute* dynRotationSpeed);

    PUVortexAffector();
    ~PUVortexAffector() override;

protected:
    float calculateRotationSpeed();

    // Given in the system's local frame; preUpdateAffector turns it by the system's derived
    // orientation without changing this value.
    Vec3 _rotationVector;
    Quaternion _rotation;
    // Owned, and may be null after setRotationSpeed(nullptr); the constructor starts it as a fixed
    // attribute of DEFAULT_ROTATION_SPEED.
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

NS_QL_END
