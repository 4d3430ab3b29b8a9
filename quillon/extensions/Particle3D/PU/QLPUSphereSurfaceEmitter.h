#pragma once
// quillon::PUSphereSurfaceEmitter: places particles on a sphere (a normalised random cube point times the radius) around the emitter.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

class PUSphereSurfaceEmitter : public PUEmitter {
public:
    // Its kind name "SphereSurface" is set, so a copied system can make it again.
    static PUSphereSurfaceEmitter* create();
    PUSphereSurfaceEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
protected:
    PUSphereSurfaceEmitter() = default;
    float _radius = 10;
    Vec3 _randomVector;
    friend struct CreateAccess;
};

NS_QL_END
