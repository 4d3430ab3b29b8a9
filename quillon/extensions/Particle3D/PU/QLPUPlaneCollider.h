#pragma once
// quillon::PUPlaneCollider: keeps particles on the positive side of a plane through the
// collider's derived position.
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUPlane.h"

NS_QL_BEGIN

class PUPlaneCollider : public PUBaseCollider {
public:
    static const Vec3 DEFAULT_NORMAL;

    static PUPlaneCollider* create();

    // Redefines the plane through the derived position; the affector scale is not stored.
    void notifyRescaled(const Vec3& scale) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    const Vec3 getNormal() const { return _normal; }
    void setNormal(const Vec3& normal);
    void calculateDirectionAfterCollision(PUParticle3D* particle, float timeElapsed);

    PUPlaneCollider() = default;

protected:
    Vec3 _normal;
    Vec3 _predictedPosition;
    PUPlane _plane;
};

NS_QL_END
