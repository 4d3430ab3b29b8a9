/*
 * Starts particles on the surface of a scaled and rotated sphere and can send them outward from
 * it. initParticlePosition leaves its random vector in _randomVector, which initParticleDirection
 * then reads, so a particle's position must be set before its direction. clone() goes through
 * create() and carries over the radius, not that vector.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

PUSphereSurfaceEmitter* PUSphereSurfaceEmitter::create() {
    return createAutoreleased<PUSphereSurfaceEmitter>([](PUSphereSurfaceEmitter* e) {
        e->setEmitterType("SphereSurface");
        return true;
    });
}

PUSphereSurfaceEmitter* PUSphereSurfaceEmitter::clone() {
    PUSphereSurfaceEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PUSphereSurfaceEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    static_cast<PUSphereSurfaceEmitter*>(emitter)->_radius = _radius;
}

void PUSphereSurfaceEmitter::initParticlePosition(PUParticle3D* particle) {
    // Named locals fix the order of the three draws, which constructor arguments would leave open.
    const float rx = randomSignedUnitFloat();
    const float ry = randomSignedUnitFloat();
    const float rz = randomSignedUnitFloat();
    _randomVector = Vec3(rx, ry, rz);
    _randomVector.normalize();
    PUParticleSystem3D* system = getOwnerSystem();
    Mat4 rotMat;
    Mat4::createRotation(system ? system->getDerivedOrientation() : Quaternion(), &rotMat);
    // The scale applies before the rotation: radius 10, scale (1, 2, 1) and vector (0, 1, 0) give
    // the unrotated offset (0, 20, 0).
    const Vec3 scaled(_randomVector.x * _emitterScale.x, _randomVector.y * _emitterScale.y,
                      _randomVector.z * _emitterScale.z);
    particle->position = getDerivedPosition() + rotMat * (scaled * _radius);
    particle->emissionPosition = particle->position;
}

void PUSphereSurfaceEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    const float angle = drawEmissionAngle();
    // With an angle of 0 the particle leaves straight along the vector.
    particle->direction = angle != 0 ? randomDeviant(_randomVector, angle, _upVector) : _randomVector;
    particle->emissionDirection = particle->direction;
}

NS_QL_END
